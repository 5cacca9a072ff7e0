/*
 * Ties each hot-key action to the text it is stored under and to its localized label;
 * shortcutActionFromText inverts storedText by trying each action of allShortcutActions in turn.
 */
#include "app/hotkeys/ShortcutActionText.h"

#include "app/localization/L10n.h"

namespace pondrel {

std::string_view storedText(ShortcutAction action) {
  switch (action) {
  case ShortcutAction::joinNext:
    return "joinNext";
  case ShortcutAction::togglePause:
    return "togglePause";
  case ShortcutAction::openPanel:
    return "openPanel";
  case ShortcutAction::dismissAlert:
    return "dismissAlert";
  }
  // Reached only for a value outside the four named actions.
  return {};
}

// Matching is exact, so a differently cased "JoinNext" gives none.
std::optional<ShortcutAction> shortcutActionFromText(std::string_view text) {
  for (ShortcutAction action : allShortcutActions)
    if (storedText(action) == text)
      return action;
  return std::nullopt;
}

std::string label(ShortcutAction action) {
  switch (action) {
  case ShortcutAction::joinNext:
    return L10n::text("Join the next meeting");
  case ShortcutAction::togglePause:
    return L10n::text("Pause or resume alerts");
  case ShortcutAction::openPanel:
    return L10n::text("Open the panel");
  case ShortcutAction::dismissAlert:
    return L10n::text("Dismiss the alert on screen");
  }
  return {};
}

}  // namespace pondrel
