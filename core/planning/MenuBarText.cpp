/*
 * Builds the short text shown beside the tray icon from the waiting-alert count and a countdown to
 * the next meeting. `countdown` walks the upcoming meetings in start order and yields the first
 * one that is unmuted, timed and not yet over, with its suffix. `text` puts the waiting count and
 * that countdown into parts, adds the title according to the display setting, and joins the parts.
 */
#include "core/planning/MenuBarText.h"

#include "core/base/Text.h"

#include <cmath>
#include <optional>

namespace pondrel::MenuBarText {

namespace {

/// The countdown starts this many minutes before a meeting.
constexpr double kCountdownMinutes = 60;

// `event` points into the list given to `countdown`, so a Countdown is valid only while that list
// is.
struct Countdown {
  const MeetingEvent* event;
  std::string text;
};

// The first meeting still ahead or under way, so a meeting in progress wins over later ones.
std::optional<Countdown> countdown(const std::vector<MeetingEvent>& events, const std::set<std::string>& muted,
                                   Date now) {
  for (const MeetingEvent& event : events) {
    if (event.isAllDay || !(event.end > now) || muted.contains(event.id))
      continue;
    if (event.start <= now)
      return Countdown{&event, " now"};
    // Rounds up, so 90 seconds ahead is 1.5, which becomes 2, giving " in 2m".
    double minutes = std::ceil((event.start - now) / 60);
    // Because the list is in start order, the first candidate beyond the hour ends the search:
    // later meetings start even further away.
    if (!(minutes <= kCountdownMinutes))
      return std::nullopt;
    return Countdown{&event, " in " + std::to_string(static_cast<int>(minutes)) + "m"};
  }
  return std::nullopt;
}

}  // namespace

std::string shortTitle(std::string_view title) {
  std::string trimmed = text::trimmed(title);
  if (trimmed.empty())
    return "Meeting";
  if (text::characterCount(trimmed) <= maxTitleLength)
    return trimmed;
  // Keeps `maxTitleLength - 1` characters and drops trailing spaces before adding "…", so the
  // result is never longer than `maxTitleLength` characters.
  return text::trimmedSpaces(text::prefix(trimmed, maxTitleLength - 1)) + "…";
}

std::string text(const std::vector<MeetingEvent>& events, int waiting, bool paused, MenuBarDisplay display,
                 const std::set<std::string>& muted, Date now) {
  if (display == MenuBarDisplay::iconOnly)
    return {};
  std::vector<std::string> parts;
  if (waiting >= 1)
    parts.push_back(" " + std::to_string(waiting) + " waiting");
  if (!paused) {
    if (auto next = countdown(events, muted, now)) {
      if (display == MenuBarDisplay::titleAndCountdown)
        parts.push_back(" " + shortTitle(next->event->title) + next->text);
      else
        parts.push_back(next->text);
    }
  }
  std::string joined;
  for (const std::string& part : parts) {
    // Each part already begins with a space, so two parts give " 2 waiting · Standup in 5m".
    if (!joined.empty())
      joined += " ·";
    joined += part;
  }
  return joined;
}

}  // namespace pondrel::MenuBarText
