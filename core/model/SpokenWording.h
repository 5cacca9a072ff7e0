#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Plain English sentences that announce a meeting or reminder aloud or to a screen reader:
/// durations, countdowns, the announcement itself and snooze and reminder labels.
namespace pondrel::SpokenWording {

/// Rounded to whole minutes (halves up) from 30 seconds on: "29 seconds", "1 minute",
/// "1 hour 30 minutes", "2 hours 1 minute". Negative seconds count as 0.
std::string duration(std::int64_t seconds);

/// "Starts in 5 minutes", "Starts in less than a minute", "Starting now", "Started 2 minutes
/// ago"; for a reminder "Due in …", "Due now", "Due … ago".
std::string countdown(std::int64_t secondsUntilStart, bool isReminder);

/// "Standup starts in 5 minutes. 2 other meetings start at the same time. Join."
std::string meetingAnnouncement(std::string_view title, bool isReminder, std::int64_t secondsUntilStart,
                                const std::optional<std::string>& mainAction, std::int64_t otherCount);

/// "Snooze for 5 minutes".
std::string snooze(std::int64_t seconds);
/// "Remind me in 1 hour".
std::string remind(std::int64_t seconds);

}  // namespace pondrel::SpokenWording
