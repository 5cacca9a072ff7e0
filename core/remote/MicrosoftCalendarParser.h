#pragma once

#include "core/base/Calendar.h"
#include "core/model/MeetingEvent.h"
#include "core/remote/RemotePage.h"

#include <optional>
#include <string_view>

/// Reads Microsoft Graph v1.0 answer pages: the user's calendars into CalendarInfo values and
/// one calendar's calendar view into meetings ready for planning. The client asks Graph for
/// every time in UTC, so times are read as UTC and the time-zone member beside them is
/// ignored; all-day events, which Graph gives as UTC midnights, move to the user's local
/// midnights. Pure; a body that is not a JSON object gives none, and any other
/// unusable calendar, event or field is left out or takes its fallback.
namespace pondrel::MicrosoftCalendarParser {

/// One page of calendars; `accountID` is the connected account's id, `accountEmail` names the
/// account in each calendar's source title.
std::optional<RemotePage<CalendarInfo>> calendars(std::string_view body, std::string_view accountID,
                                                  std::string_view accountEmail);

/// One page of one calendar's calendar view. All-day events start and end at midnights of
/// `timeZone`, the user's current zone.
std::optional<RemotePage<MeetingEvent>> events(std::string_view body, const CalendarInfo& calendar,
                                               const Calendar& timeZone);

/// A Graph date-time such as "2024-05-06T09:00:00.0000000", read as UTC. Lenient the way
/// calendar arithmetic is: the seconds may be missing and out-of-range fields carry over.
std::optional<Date> parseUTC(std::string_view text);

}  // namespace pondrel::MicrosoftCalendarParser
