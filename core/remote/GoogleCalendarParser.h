#pragma once

#include "core/base/Calendar.h"
#include "core/model/MeetingEvent.h"
#include "core/remote/RemotePage.h"

#include <array>
#include <optional>
#include <string_view>

/// Reads Google Calendar API v3 answer pages: the calendar list into CalendarInfo values and
/// one calendar's events (recurring events already expanded into instances) into meetings
/// ready for planning. Pure; a body that is not a JSON object gives none, and any other
/// unusable calendar, event or field is left out or takes its fallback.
namespace pondrel::GoogleCalendarParser {

/// Event types that are never meetings, whatever else the event says.
inline constexpr std::array<std::string_view, 3> kSkippedTypes = {"workingLocation", "outOfOffice", "focusTime"};

/// Organizer domains of Google's shared calendars: an organizer there is a calendar, not a
/// person to write to.
inline constexpr std::string_view kGroupCalendarDomain = "group.calendar.google.com";
inline constexpr std::string_view kResourceCalendarDomain = "resource.calendar.google.com";

/// The conference entry point that joins the meeting (others dial in by phone or SIP).
inline constexpr std::string_view kVideoEntryPointType = "video";

/// One page of the calendar list; `accountID` is the connected account's id, `accountEmail`
/// names the account in each calendar's source title.
std::optional<RemotePage<CalendarInfo>> calendars(std::string_view body, std::string_view accountID,
                                                  std::string_view accountEmail);

/// One page of one calendar's events. All-day events start and end at midnights of
/// `timeZone`, the user's current zone.
std::optional<RemotePage<MeetingEvent>> events(std::string_view body, const CalendarInfo& calendar,
                                               const Calendar& timeZone);

/// An RFC 3339 date-time with a "Z" or numeric offset and optional fractional seconds, as
/// Google writes `dateTime`; none for anything else, a local time without offset included.
std::optional<Date> parseDateTime(std::string_view text);

}  // namespace pondrel::GoogleCalendarParser
