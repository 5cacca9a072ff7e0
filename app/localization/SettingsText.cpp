/*
 * Hands Qt callers the L10n translation of a key, converted from UTF-8 std::string to QString.
 */
#include "app/localization/SettingsText.h"

#include "app/localization/L10n.h"

namespace pondrel {

QString settingsText(std::string_view key) { return QString::fromStdString(L10n::text(key)); }

}  // namespace pondrel
