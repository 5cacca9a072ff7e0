/*
 * Picks display names for meetings and attention alerts. Empty titles and the program's own fixed
 * source names are replaced by L10n translations, and everything else passes through unchanged.
 */
#include "app/localization/ShownText.h"

#include "app/localization/L10n.h"
#include "app/localization/Wording.h"

namespace pondrel {

std::string shownTitle(const MeetingEvent& event) {
  if (event.title.empty() || event.title == "Untitled meeting")
    return Wording::untitled(event.isReminder);
  return event.title;
}

std::string shownTitle(const AttentionAlert& alert) {
  if (alert.title.empty())
    return L10n::text("Untitled session");
  return alert.title;
}

std::string shownSource(const AttentionAlert& alert) {
  if (alert.source == "Something" || alert.source == "Shortcut")
    return L10n::text(alert.source);
  // The script commands' source value is not itself looked up; its label comes from the "Script"
  // key instead.
  if (alert.source == kScriptAlertSource)
    return L10n::text("Script");
  return alert.source;
}

}  // namespace pondrel
