#pragma once

#include <QString>

#include <string_view>

namespace pondrel {

/// The localized text of a key (its English wording) as a Qt string, for the settings window
/// and the panel.
QString settingsText(std::string_view key);

}  // namespace pondrel
