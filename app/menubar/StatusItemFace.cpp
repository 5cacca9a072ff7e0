/*
 * Works out the tray item's symbol, spoken label and menu-bar text from the menu-bar state, and
 * derives the tooltip text from that title. `of` counts only alerts that still need an answer and
 * lets an unexpired pause win over them. It passes the wording of the title to
 * Wording::menuBarText, along with the muted meeting ids.
 */
#include "app/menubar/StatusItemFace.h"

#include "app/localization/L10n.h"
#include "app/localization/Wording.h"

#include <algorithm>
#include <set>

namespace pondrel {

std::string StatusItemFace::label() const {
  // Example: a title of "  in 5m" gives "in 5m"; an empty title or one of only spaces gives an
  // empty label.
  std::size_t start = title.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : title.substr(start);
}

StatusItemFace StatusItemFace::of(const MenuBarState& state, const AlertSettings& settings, bool compact, Date now) {
  auto waiting = static_cast<long long>(std::count_if(state.waiting.begin(), state.waiting.end(),
                                                      [](const AttentionAlert& a) { return a.needsAnswer(); }));
  // A pause counts only while its end lies after now; a pause ending exactly now is already over.
  bool paused = state.pausedUntil && *state.pausedUntil > now;

  StatusItemFace face;
  if (paused) {
    face.iconName = "pause.circle";
    face.spokenLabel = L10n::text("Pondrel, paused");
  } else if (waiting > 0) {
    face.iconName = "exclamationmark.bubble.fill";
    face.spokenLabel = L10n::format("Pondrel, %lld waiting on you", {waiting});
  } else {
    face.iconName = "calendar.badge.clock";
    face.spokenLabel = "Pondrel";
  }
  // Only the ids of muted meetings are passed on; their end values play no part in the title.
  std::set<std::string> muted;
  for (const auto& [id, end] : settings.mutedMeetings)
    muted.insert(id);
  // Compact mode overrides whatever display setting the user chose.
  MenuBarDisplay display = compact ? MenuBarDisplay::iconOnly : settings.menuBarDisplay;
  face.title = Wording::menuBarText(state.upcoming, waiting, paused, display, muted, now);
  return face;
}

std::string StatusItemFace::helpText() { return L10n::text("Opens the panel with your next meetings."); }

std::string StatusItemFace::toolTipText() const {
  std::string shown = label();
  // With no label the tooltip is the help text alone, with no leading newline.
  return shown.empty() ? helpText() : shown + "\n" + helpText();
}

}  // namespace pondrel
