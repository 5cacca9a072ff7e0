/*
 * Words times and states for the tray, banner, takeover and settings, taking every phrase from
 * L10n. countdown and sentence share momentOf to sort a start offset into four cases, and share
 * duration for the spelled-out length, so both say the same thing at the same second. menuBarText
 * builds the tray text from the waiting count and the first event still worth a countdown.
 */
#include "app/localization/Wording.h"

#include "app/localization/L10n.h"
#include "core/base/Text.h"
#include "core/planning/MenuBarText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace pondrel::Wording {

namespace {

/// −s without overflow at the smallest integer.
long long negated(long long seconds) {
  // The smallest long long has no positive counterpart, so it maps to the largest instead.
  return seconds == std::numeric_limits<long long>::min() ? std::numeric_limits<long long>::max() : -seconds;
}

/// The four moments around a start; each wording below picks its texts by them.
enum class Moment { startedAgo, now, withinAMinute, ahead };

// 0 down to -29 is now, -30 and earlier is started ago, 1 to 29 is within a minute, and 30 and up
// is ahead.
Moment momentOf(long long secondsUntilStart) {
  if (secondsUntilStart < 1)
    return negated(secondsUntilStart) > 29 ? Moment::startedAgo : Moment::now;
  return secondsUntilStart <= 29 ? Moment::withinAMinute : Moment::ahead;
}

}  // namespace

std::string timerFinished(long long minutes) { return L10n::format("Your %lld minute timer finished.", {minutes}); }

std::string untitled(bool isReminder) { return L10n::text(isReminder ? "Untitled reminder" : "Untitled meeting"); }

std::string previewHeadline(long long count) { return L10n::format("%lld meetings today", {count}); }

std::string runningLateSubject(std::string_view title) {
  std::string trimmed = text::trimmed(title);
  if (trimmed.empty())
    return L10n::text("Running late");
  return L10n::format("Running late: %@", {trimmed});
}

std::string duration(long long seconds) {
  long long s = seconds < 1 ? 0 : seconds;
  // Whole minutes rounded half up: 89 s gives 1 minute and 90 s gives 2. 29 s stays in seconds.
  // 3690 s gives 62 minutes, which is split into 1 hour and 2 minutes.
  long long minutes = s / 60 + (s % 60 >= 30 ? 1 : 0);
  if (minutes < 1)
    return L10n::format("%lld seconds", {s});
  if (minutes < 60)
    return L10n::format("%lld minutes", {minutes});
  long long hours = minutes / 60;
  long long rest = minutes - hours * 60;
  if (rest == 0)
    return L10n::format("%lld hours", {hours});
  // Each part is translated through its own key, and the two are joined by a separate pattern.
  return L10n::format("%@ %@", {L10n::format("%lld hours", {hours}), L10n::format("%lld minutes", {rest})});
}

std::string countdown(long long secondsUntilStart, bool isReminder) {
  switch (momentOf(secondsUntilStart)) {
  case Moment::startedAgo:
    // negated turns the past offset into a positive length; duration would count a negative one as
    // 0 seconds.
    return L10n::format(isReminder ? "Due %@ ago" : "Started %@ ago", {duration(negated(secondsUntilStart))});
  case Moment::now:
    return L10n::text(isReminder ? "Due now" : "Starting now");
  case Moment::withinAMinute:
    return L10n::text(isReminder ? "Due in less than a minute" : "Starts in less than a minute");
  case Moment::ahead:
    break;
  }
  return L10n::format(isReminder ? "Due in %@" : "Starts in %@", {duration(secondsUntilStart)});
}

std::string sentence(std::string_view name, long long secondsUntilStart, bool isReminder) {
  std::string n(name);
  switch (momentOf(secondsUntilStart)) {
  case Moment::startedAgo:
    return L10n::format(isReminder ? "%@ due %@ ago." : "%@ started %@ ago.",
                        {n, duration(negated(secondsUntilStart))});
  case Moment::now:
    return L10n::format(isReminder ? "%@ due now." : "%@ starting now.", {n});
  case Moment::withinAMinute:
    return L10n::format(isReminder ? "%@ due in less than a minute." : "%@ starts in less than a minute.", {n});
  case Moment::ahead:
    break;
  }
  return L10n::format(isReminder ? "%@ due in %@." : "%@ starts in %@.", {n, duration(secondsUntilStart)});
}

std::string snooze(long long seconds) { return L10n::format("Snooze for %@", {duration(seconds)}); }

std::string remind(long long seconds) { return L10n::format("Remind me in %@", {duration(seconds)}); }

std::string shortDuration(long long seconds) {
  // Zero and negative values land here too. Otherwise 120 gives "2 min" and 90 gives "1:30 min".
  if (seconds <= 59)
    return L10n::format("%lld sec", {seconds});
  if (seconds % 60 == 0)
    return L10n::format("%lld min", {seconds / 60});
  char clock[48];
  std::snprintf(clock, sizeof clock, "%lld:%02lld", seconds / 60, seconds % 60);
  return L10n::format("%@ min", {std::string(clock)});
}

std::string leadTime(long long seconds) {
  if (seconds == 0)
    return L10n::text("At start time");
  // Minutes are truncated, so 90 s reads as 1 minute before.
  if (seconds > 59)
    return L10n::format("%lld minutes before", {seconds / 60});
  return L10n::format("%lld seconds before", {seconds});
}

std::string lookName(Look look) {
  switch (look) {
  case Look::ember:
    return L10n::text("Ember");
  case Look::harbor:
    return L10n::text("Harbor");
  case Look::moss:
    return L10n::text("Moss");
  case Look::plum:
    return L10n::text("Plum");
  case Look::graphite:
    return L10n::text("Graphite");
  }
  // A value outside the listed enumerators falls back to Ember.
  return L10n::text("Ember");
}

std::string shortTitle(std::string_view title) {
  std::string trimmed = text::trimmed(title);
  if (trimmed.empty())
    return L10n::text("Meeting");
  return MenuBarText::shortTitle(trimmed);
}

std::string menuBarText(const std::vector<MeetingEvent>& events, long long waiting, bool paused, MenuBarDisplay display,
                        const std::set<std::string>& muted, Date now) {
  if (display == MenuBarDisplay::iconOnly)
    return {};
  std::vector<std::string> parts;
  // The waiting part comes first, and only when at least one is waiting.
  if (waiting >= 1)
    parts.push_back(" " + L10n::format("%lld waiting", {waiting}));
  if (!paused) {
    for (const auto& event : events) {
      if (event.isAllDay || event.end <= now || muted.contains(event.id))
        continue;
      std::string countdown;
      if (event.start <= now) {
        countdown = L10n::text("now");
      } else {
        // Minutes round up: 61 s gives "in 2m" and 3600 s gives "in 60m". 3601 s gives no
        // countdown.
        double minutes = std::ceil((event.start - now) / 60.0);
        if (minutes <= 60)
          countdown = L10n::format("in %lldm", {static_cast<long long>(minutes)});
      }
      if (!countdown.empty())
        parts.push_back(display == MenuBarDisplay::titleAndCountdown ? " " + shortTitle(event.title) + " " + countdown
                                                                     : " " + countdown);
      // Only the first timed, unfinished, unmuted event counts. If it starts more than 60 minutes
      // away it adds no part, and later events are not tried.
      break;
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i)
    joined += (i == 0 ? "" : " \u00B7") + parts[i];
  return joined;
}

std::optional<std::string> cannotRead(const std::vector<std::string>& paths, std::size_t count) {
  // count, not the size of paths, sets how many others are named. One path with a count of 3 reads
  // "and 2 more".
  if (paths.empty() || count == 0)
    return std::nullopt;
  if (count == 1)
    return L10n::format("Pondrel cannot read %@. Its meetings won't alert until it can.", {paths.front()});
  return L10n::format(
      "Pondrel cannot read %@ and %lld more calendar folders or files. Their meetings won't alert "
      "until it can.",
      {paths.front(), static_cast<long long>(count - 1)});
}

}  // namespace pondrel::Wording
