#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"
#include "core/model/SettingsValues.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// How the application words countdowns, durations, button labels and fallback titles, so
/// the takeover, the banner, the tray item, the panel and the settings say the same thing
/// the same way. Every text comes from L10n.
namespace pondrel::Wording {

/// "Your 5 minute timer finished."
std::string timerFinished(long long minutes);
/// A meeting title cut for the tray item (at most 20 characters); "Meeting" when blank.
std::string shortTitle(std::string_view title);
/// The tray item's text beside its icon; each part begins with a space, parts are joined
/// with " ·". Empty for `iconOnly`.
std::string menuBarText(const std::vector<MeetingEvent>& events, long long waiting, bool paused, MenuBarDisplay display,
                        const std::set<std::string>& muted, Date now);
std::string untitled(bool isReminder);
/// "3 meetings today"
std::string previewHeadline(long long count);
/// "Running late: Title", or "Running late" for a blank title.
std::string runningLateSubject(std::string_view title);
/// A spelled-out length rounded to whole minutes from 30 seconds on: "29 seconds",
/// "1 minute", "1 hour 30 minutes". Negative lengths count as 0.
std::string duration(long long seconds);
/// "Starts in 5 minutes", "Starting now", "Started 2 minutes ago", and the reminder forms.
std::string countdown(long long secondsUntilStart, bool isReminder);
/// The screen-reader sentence of a meeting takeover: "Standup starts in 5 minutes."
std::string sentence(std::string_view name, long long secondsUntilStart, bool isReminder);
/// "Snooze for 5 minutes"
std::string snooze(long long seconds);
/// "Remind me in 5 minutes"
std::string remind(long long seconds);
/// "5 min", "1:30 min", "45 sec"; never hours.
std::string shortDuration(long long seconds);
/// "At start time", "5 minutes before", "30 seconds before".
std::string leadTime(long long seconds);
std::string lookName(Look look);
/// "Pondrel cannot read PATH. …" for calendar folders and files that are there but cannot be
/// read: the first path of `paths` and how many more of `count` there are; none without any.
std::optional<std::string> cannotRead(const std::vector<std::string>& paths, std::size_t count);

}  // namespace pondrel::Wording
