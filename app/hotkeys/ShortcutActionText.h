#pragma once

#include "app/hotkeys/GlobalShortcutKeys.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// Every action, in the order the settings list them.
inline constexpr std::array<ShortcutAction, 4> allShortcutActions = {
    ShortcutAction::joinNext, ShortcutAction::togglePause, ShortcutAction::openPanel, ShortcutAction::dismissAlert};

/// The text an action is stored under: its case name, such as "joinNext".
std::string_view storedText(ShortcutAction action);
/// The action stored under `text`, or none for a text that names no action.
std::optional<ShortcutAction> shortcutActionFromText(std::string_view text);
/// What the settings call the action, such as "Join the next meeting", localized.
std::string label(ShortcutAction action);

}  // namespace pondrel
