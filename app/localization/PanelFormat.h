#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <string>

/// The panel's date texts: a time with its weekday when it is not today, a meeting's when
/// line, and how long until the next local midnight (the "Tomorrow" pause).
namespace pondrel::PanelFormat {

/// "3:30 PM" today, "Tue 3:30 PM" on any other day.
std::string dayAndTime(Date date, const FormatContext& context);

/// `TakeoverFormat::when`, with the weekday of the start in front when the start is not
/// today: "Tue All day", "Wed Due 9:30 AM".
std::string when(const MeetingEvent& event, const FormatContext& context);

/// Whole seconds from now until the next local midnight (the first existing minute of the
/// next day across a clock change), never less than 60.
long long secondsUntilMidnight(const FormatContext& context);

/// The abbreviated weekday name of the locale: "Tue", "Di.".
std::string weekday(Date date, const FormatContext& context);

}  // namespace pondrel::PanelFormat
