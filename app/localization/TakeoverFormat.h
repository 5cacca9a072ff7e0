#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <string>

/// The texts that tell a meeting's time on the alert surfaces: the time of day, the time
/// range with a shared AM/PM marker written once, the "when" line, the live countdown and
/// the place line. The panel uses the countdown and the when line too. Times of day are
/// written by the context's locale; every phrase goes through `L10n`.
namespace pondrel::TakeoverFormat {

/// The short time of day: "10:00 AM", "10:00".
std::string time(Date date, const FormatContext& context);

/// "All day" for an all-day event; otherwise "10:00 to 11:00 AM", "11:00 AM to 1:00 PM",
/// "10:00 to 11:00".
std::string timeRange(Date start, Date end, bool isAllDay, const FormatContext& context);

/// "Due 9:30 AM" for a reminder, else the event's time range.
std::string when(const MeetingEvent& event, const FormatContext& context);

/// "Starts in 5:07", "Starts in 1:02:05", "Starting now" up to 29 seconds after the start,
/// then "Started 2 min ago" and from 59.5 minutes "Started 1 hr ago"; a reminder says
/// "Due in …", "Due now", "Due … ago". A started second counts as whole.
std::string countdown(Date target, Date now, bool isReminder);

/// The location as a place line: trimmed, none when blank or a bare web address.
std::optional<std::string> displayLocation(const std::optional<std::string>& location);

/// The start of a range without the AM/PM-style marker it shares with the end: a shared
/// trailing marker ("10:00 AM", "11:00 AM" gives "10:00"), else a shared leading one
/// ("오전 10:00", "오전 11:00" gives "10:00"). A marker counts only when it holds a letter;
/// anything else leaves the start unchanged.
std::string dropSharedMarker(const std::string& start, const std::string& end);

}  // namespace pondrel::TakeoverFormat
