/*
 * Builds the English phrases spoken for a meeting. duration rounds seconds to minutes and splits
 * off hours. countdown wraps a duration in a future or past wording. meetingAnnouncement joins the
 * title, a lowercased countdown, the count of simultaneous meetings and the main action into one
 * sentence. snooze and remind only put a prefix before a duration.
 */
#include "core/model/SpokenWording.h"

#include <limits>

namespace pondrel::SpokenWording {

namespace {

// Only a count of exactly 1 takes the singular; 0 and every other count take the plural, so 0
// gives "0 seconds".
std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
  if (count == 1)
    return "1 " + std::string(one);
  return std::to_string(count) + " " + std::string(many);
}

// Negating the smallest int64 would overflow, so that one value maps to the largest instead.
std::int64_t secondsPassed(std::int64_t secondsUntilStart) {
  if (secondsUntilStart == std::numeric_limits<std::int64_t>::min())
    return std::numeric_limits<std::int64_t>::max();
  return -secondsUntilStart;
}

}  // namespace

std::string duration(std::int64_t seconds) {
  if (seconds < 0)
    seconds = 0;
  // Computed without adding 30 first, so the largest values cannot overflow.
  std::int64_t minutes = seconds / 60 + (seconds % 60 >= 30 ? 1 : 0);
  if (minutes == 0)
    return counted(seconds, "second", "seconds");
  if (minutes < 60)
    return counted(minutes, "minute", "minutes");
  // Worked: 5430 s rounds to 91 minutes, giving "1 hour" plus a rest of 31, so "1 hour 31
  // minutes"; 120 minutes has no rest and stays "2 hours".
  std::string text = counted(minutes / 60, "hour", "hours");
  if (std::int64_t rest = minutes % 60; rest != 0)
    text += " " + counted(rest, "minute", "minutes");
  return text;
}

std::string countdown(std::int64_t secondsUntilStart, bool isReminder) {
  if (secondsUntilStart > 0) {
    std::string prefix = isReminder ? "Due in" : "Starts in";
    // Below 30 s, duration would give a count of seconds, so the short lead is worded as under a
    // minute instead.
    if (secondsUntilStart < 30)
      return prefix + " less than a minute";
    return prefix + " " + duration(secondsUntilStart);
  }
  // Zero seconds until start lands on this side, so it reads as now rather than as a future start.
  std::int64_t passed = secondsPassed(secondsUntilStart);
  if (passed < 30)
    return isReminder ? "Due now" : "Starting now";
  return (isReminder ? "Due " : "Started ") + duration(passed) + " ago";
}

std::string meetingAnnouncement(std::string_view title, bool isReminder, std::int64_t secondsUntilStart,
                                const std::optional<std::string>& mainAction, std::int64_t otherCount) {
  std::string text;
  if (!title.empty())
    text = title;
  else
    text = isReminder ? "Untitled reminder" : "Untitled meeting";
  std::string when = countdown(secondsUntilStart, isReminder);
  // Every countdown begins with an ASCII capital.
  when.front() = static_cast<char>(when.front() - 'A' + 'a');
  text += " " + when + ".";
  // A count of zero or below adds nothing.
  if (otherCount == 1)
    text += " 1 other meeting starts at the same time.";
  else if (otherCount >= 2)
    text += " " + std::to_string(otherCount) + " other meetings start at the same time.";
  // An empty action is treated like none, so no stray " ." is appended.
  if (mainAction && !mainAction->empty())
    text += " " + *mainAction + ".";
  return text;
}

std::string snooze(std::int64_t seconds) { return "Snooze for " + duration(seconds); }

std::string remind(std::int64_t seconds) { return "Remind me in " + duration(seconds); }

}  // namespace pondrel::SpokenWording
