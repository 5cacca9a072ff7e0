/*
 * Turns Microsoft Graph calendar and calendar-view pages into CalendarInfo and MeetingEvent
 * values. calendars and events parse the body as a JSON object, walk its value array and keep
 * @odata.nextLink as the page token. event skips cancelled and id-less items and fills each
 * meeting from small readers. Times are read by parseUTC, a lenient reader that splits on T and
 * colons, and all-day values are moved from UTC dates to the user's local midnights.
 */
#include "core/remote/MicrosoftCalendarParser.h"

#include "core/base/Text.h"
#include "core/links/MeetingLinkDetector.h"
#include "core/links/OrganizerAddress.h"
#include "core/remote/RemoteJSON.h"

#include <algorithm>
#include <charconv>

namespace pondrel::MicrosoftCalendarParser {

namespace {

// A whole base-10 number with an optional sign, as the time pieces are read.
std::optional<std::int64_t> signedInteger(std::string_view piece) {
  bool negative = false;
  if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
    negative = piece.front() == '-';
    piece.remove_prefix(1);
  }
  // One leading sign is taken, so "+5" and "-5" pass but "+-5" gives none.
  if (piece.empty() || piece.front() == '+' || piece.front() == '-')
    return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), magnitude);
  // Trailing characters, as in "12a", give none.
  if (error != std::errc() || end != piece.data() + piece.size())
    return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(INT64_MAX);
  // The magnitude may reach one past INT64_MAX only when negative, so "-9223372036854775808" gives
  // INT64_MIN without overflowing.
  if (magnitude > kMax + (negative ? 1 : 0))
    return std::nullopt;
  if (negative)
    return magnitude == kMax + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  return static_cast<std::int64_t>(magnitude);
}

// The non-empty pieces of `text` between separators.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
  std::vector<std::string_view> result;
  // Empty pieces are dropped: "09::00" split on ':' gives "09" and "00".
  while (!text.empty()) {
    std::size_t at = text.find(separator);
    if (at != 0)
      result.push_back(text.substr(0, at));
    if (at == std::string_view::npos)
      break;
    text.remove_prefix(at + 1);
  }
  return result;
}

std::optional<Date> localMidnight(Date utcDate, const Calendar& timeZone) {
  // The UTC calendar date is kept and the clock is discarded: 2024-05-06T00:00:00 UTC becomes
  // midnight of May 6 in timeZone.
  LocalDateTime day = Calendar::utc().components(utcDate);
  return timeZone.checkedDate(day.year, day.month, day.day);
}

std::optional<Date> dateTime(const Json* object) {
  auto text = RemoteJSON::rawText(object, "dateTime");
  // No object, or a dateTime that is not a string, gives none; the time-zone member is never read.
  if (!object || !object->is_object() || !text)
    return std::nullopt;
  return parseUTC(*text);
}

AttendeeStatus status(const Json& item) {
  auto response = RemoteJSON::rawText(RemoteJSON::member(&item, "responseStatus"), "response");
  // Being the organizer counts as accepted, and a missing or unknown response gives none.
  if (response == "accepted" || response == "organizer")
    return AttendeeStatus::accepted;
  if (response == "tentativelyAccepted")
    return AttendeeStatus::tentative;
  if (response == "declined")
    return AttendeeStatus::declined;
  if (response == "notResponded")
    return AttendeeStatus::pending;
  return AttendeeStatus::none;
}

bool hasOtherPeople(const Json& item) {
  auto attendees = RemoteJSON::objects(RemoteJSON::member(&item, "attendees"));
  // Any attendee not typed resource counts, including one with no type at all.
  return std::any_of(attendees.begin(), attendees.end(),
                     [](const Json* attendee) { return RemoteJSON::rawText(attendee, "type") != "resource"; });
}

std::vector<int> alertLeads(const Json& item) {
  // There is only one lead, and only when the reminder is switched on; minutesLead turns 15
  // minutes into 900 seconds.
  if (!RemoteJSON::flag(&item, "isReminderOn"))
    return {};
  if (auto lead = RemoteJSON::minutesLead(RemoteJSON::member(&item, "reminderMinutesBeforeStart")))
    return {*lead};
  return {};
}

std::optional<std::string> organizerEmail(const Json& item) {
  // No organizer is reported when the user organizes the meeting.
  if (RemoteJSON::flag(&item, "isOrganizer"))
    return std::nullopt;
  const Json* address =
      RemoteJSON::member(RemoteJSON::member(RemoteJSON::member(&item, "organizer"), "emailAddress"), "address");
  return OrganizerAddress::clean(RemoteJSON::string(address));
}

std::optional<MeetingEvent> event(const Json& item, const CalendarInfo& calendar, const Calendar& timeZone) {
  if (RemoteJSON::flag(&item, "isCancelled"))
    return std::nullopt;
  auto id = RemoteJSON::string(RemoteJSON::member(&item, "id"));
  if (!id)
    return std::nullopt;
  auto start = dateTime(RemoteJSON::member(&item, "start"));
  if (!start)
    return std::nullopt;
  // A missing or unreadable end makes the meeting zero-length at its start.
  Date end = dateTime(RemoteJSON::member(&item, "end")).value_or(*start);
  bool isAllDay = RemoteJSON::flag(&item, "isAllDay");
  if (isAllDay) {
    // If the local midnight cannot be formed, the UTC value is kept.
    start = localMidnight(*start, timeZone).value_or(*start);
    end = localMidnight(end, timeZone).value_or(end);
  }
  auto joinText = RemoteJSON::string(RemoteJSON::member(RemoteJSON::member(&item, "onlineMeeting"), "joinUrl"));
  // onlineMeetingUrl is tried only when onlineMeeting.joinUrl is missing or blank, and a joinUrl
  // that fails to parse leaves no url.
  if (!joinText)
    joinText = RemoteJSON::string(RemoteJSON::member(&item, "onlineMeetingUrl"));

  MeetingEvent meeting;
  // The id uses the start after the all-day move.
  meeting.id = RemoteJSON::eventID(calendar.id, *id, *start);
  meeting.title = RemoteJSON::title(RemoteJSON::member(&item, "subject"));
  meeting.start = *start;
  meeting.end = end;
  meeting.isAllDay = isAllDay;
  meeting.setCalendar(calendar);
  meeting.location = RemoteJSON::string(RemoteJSON::member(RemoteJSON::member(&item, "location"), "displayName"));
  meeting.notes = RemoteJSON::string(RemoteJSON::member(&item, "bodyPreview"));
  meeting.url = joinText ? Url::parse(*joinText) : std::nullopt;
  meeting.attendeeStatus = status(item);
  meeting.hasOtherPeople = hasOtherPeople(item);
  if (!isAllDay)
    meeting.alertLeadSeconds = alertLeads(item);
  meeting.organizerEmail = organizerEmail(item);
  meeting.joinLink = MeetingLinkDetector::detect({meeting.location, meeting.notes}, meeting.url);
  return meeting;
}

}  // namespace

std::optional<Date> parseUTC(std::string_view text) {
  std::string trimmed = text::trimmedSpaces(text);
  std::string_view rest = trimmed;
  // One trailing Z is dropped, since every value is taken as UTC anyway.
  if (rest.ends_with('Z'))
    rest.remove_suffix(1);
  double fraction = 0;
  // Everything after the first dot must be digits; ".0000000" gives 0, and a bare dot is allowed.
  if (std::size_t dot = rest.find('.'); dot != std::string_view::npos) {
    std::string_view digits = rest.substr(dot + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    if (!digits.empty()) {
      std::string decimal = "0.";
      decimal.append(digits);
      std::from_chars(decimal.data(), decimal.data() + decimal.size(), fraction);
    }
    rest = rest.substr(0, dot);
  }
  auto parts = pieces(rest, 'T');
  // Exactly a date and a time must remain around the T.
  if (parts.size() != 2)
    return std::nullopt;
  auto day = RemoteJSON::ymd(parts[0]);
  if (!day)
    return std::nullopt;
  std::vector<std::int64_t> numbers;
  // Pieces that are not signed integers are skipped. Hour and minute must remain, seconds default
  // to 0, and any number after the third is ignored.
  for (std::string_view piece : pieces(parts[1], ':'))
    if (auto number = signedInteger(piece))
      numbers.push_back(*number);
  if (numbers.size() < 2)
    return std::nullopt;
  // The fields are not range-checked here; checkedDate decides what they mean.
  auto instant = Calendar::utc().checkedDate(day->year, day->month, day->day, numbers[0], numbers[1],
                                             numbers.size() > 2 ? numbers[2] : 0);
  if (!instant)
    return std::nullopt;
  // "2024-05-06T09:00:00.5" gives 09:00:00 UTC plus 0.5 seconds.
  return *instant + fraction;
}

std::optional<RemotePage<CalendarInfo>> calendars(std::string_view body, std::string_view accountID,
                                                  std::string_view accountEmail) {
  std::optional<Json> page = RemoteJSON::pageObject(body);
  if (!page)
    return std::nullopt;
  RemotePage<CalendarInfo> result;
  for (const Json* item : RemoteJSON::objects(RemoteJSON::member(&*page, "value"))) {
    auto id = RemoteJSON::rawText(item, "id");
    // Calendars with a missing or blank id are skipped, and the title falls back to the id.
    if (!id || text::isBlank(*id))
      continue;
    CalendarInfo info;
    info.id = std::string(accountID) + "|" + std::string(*id);
    info.title = RemoteJSON::string(RemoteJSON::member(item, "name")).value_or(std::string(*id));
    info.sourceTitle = "Microsoft (" + std::string(accountEmail) + ")";
    if (auto color = RemoteJSON::string(RemoteJSON::member(item, "hexColor"))) {
      std::string upper = text::uppercased(*color);
      // Colors are uppercased and given one leading #: "ff8800" becomes "#FF8800".
      info.colorHex = upper.starts_with('#') ? upper : "#" + upper;
    }
    result.items.push_back(std::move(info));
  }
  // The whole next link is kept as the page token.
  result.nextPageToken = RemoteJSON::string(RemoteJSON::member(&*page, "@odata.nextLink"));
  return result;
}

std::optional<RemotePage<MeetingEvent>> events(std::string_view body, const CalendarInfo& calendar,
                                               const Calendar& timeZone) {
  std::optional<Json> page = RemoteJSON::pageObject(body);
  if (!page)
    return std::nullopt;
  RemotePage<MeetingEvent> result;
  for (const Json* item : RemoteJSON::objects(RemoteJSON::member(&*page, "value")))
    if (auto meeting = event(*item, calendar, timeZone))
      result.items.push_back(std::move(*meeting));
  result.nextPageToken = RemoteJSON::string(RemoteJSON::member(&*page, "@odata.nextLink"));
  return result;
}

}  // namespace pondrel::MicrosoftCalendarParser
