#pragma once

#include <QString>

#include <string_view>

namespace pondrel {

/// The localized text of a settings key (its English wording) as a Qt string.
QString settingsText(std::string_view key);

}  // namespace pondrel
