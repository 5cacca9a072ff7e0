/*
 * Turns Google Calendar list and event pages into CalendarInfo and MeetingEvent values. calendars
 * and events each parse the body as a JSON object, walk its items array and keep the page token.
 * events reads the page's default popup reminders once and passes them to event. event drops
 * cancelled, skipped-type and id-less items and assembles each meeting from small field readers.
 * Timed values go through parseDateTime, which checks every field by hand, while all-day dates
 * become midnights of the given zone.
 */
#include "core/remote/GoogleCalendarParser.h"

#include "core/base/Text.h"
#include "core/links/MeetingLinkDetector.h"
#include "core/links/OrganizerAddress.h"
#include "core/remote/RemoteJSON.h"

#include <algorithm>
#include <charconv>

namespace pondrel::GoogleCalendarParser {

namespace {

// A parsed start or end, remembering whether it came from an all-day date.
struct Time {
  Date instant;
  bool isAllDay = false;
};

// Exactly `length` ASCII digits starting at `position`.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t length) {
  // A read past the end gives none instead of failing, and a sign or a blank fails the digit test.
  if (position + length > text.size())
    return std::nullopt;
  int value = 0;
  for (char c : text.substr(position, length)) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The offset of a "Z" or "+hh:mm"/"-hh:mm" suffix, in seconds east of UTC.
std::optional<int> offsetSeconds(std::string_view suffix) {
  if (suffix == "Z" || suffix == "z")
    return 0;
  // Only the exact form of sign, two digits, colon and two digits passes: "+0530" and "+5:30" both
  // give none.
  if (suffix.size() != 6 || (suffix[0] != '+' && suffix[0] != '-') || suffix[3] != ':')
    return std::nullopt;
  auto hours = digits(suffix, 1, 2);
  auto minutes = digits(suffix, 4, 2);
  if (!hours || !minutes || *hours > 23 || *minutes > 59)
    return std::nullopt;
  // "-05:30" gives 5 × 3600 + 30 × 60 = 19800, which is returned as -19800.
  int seconds = *hours * 3600 + *minutes * 60;
  return suffix[0] == '-' ? -seconds : seconds;
}

std::optional<Time> time(const Json* object, const Calendar& timeZone) {
  // A dateTime string wins; if it fails to parse, the date member is not tried.
  if (const Json* dateTime = RemoteJSON::member(object, "dateTime"); dateTime && dateTime->is_string()) {
    auto instant = parseDateTime(dateTime->get_ref<const std::string&>());
    if (!instant)
      return std::nullopt;
    return Time{*instant, false};
  }
  auto dateText = RemoteJSON::rawText(object, "date");
  if (!dateText)
    return std::nullopt;
  auto day = RemoteJSON::ymd(*dateText);
  if (!day)
    return std::nullopt;
  // An all-day value starts at local midnight of that day in timeZone.
  auto midnight = timeZone.checkedDate(day->year, day->month, day->day);
  if (!midnight)
    return std::nullopt;
  return Time{*midnight, true};
}

std::optional<Url> joinURL(const Json& item) {
  const Json* conference = RemoteJSON::member(&item, "conferenceData");
  if (conference && conference->is_object()) {
    auto entries = RemoteJSON::objects(RemoteJSON::member(conference, "entryPoints"));
    // The first video entry point decides; if its uri is missing or does not parse, hangoutLink is
    // tried instead.
    auto video = std::find_if(entries.begin(), entries.end(), [](const Json* entry) {
      return RemoteJSON::rawText(entry, "entryPointType") == kVideoEntryPointType;
    });
    if (video != entries.end())
      if (auto uri = RemoteJSON::string(RemoteJSON::member(*video, "uri")))
        if (auto url = Url::parse(*uri))
          return url;
  }
  if (auto hangout = RemoteJSON::string(RemoteJSON::member(&item, "hangoutLink")))
    return Url::parse(*hangout);
  return std::nullopt;
}

std::vector<int> popupLeads(const Json* reminders) {
  std::vector<int> leads;
  for (const Json* reminder : RemoteJSON::objects(reminders)) {
    // Only popup reminders count, and a reminder without a usable minutes count is dropped;
    // minutesLead gives seconds, so 10 minutes becomes 600.
    if (RemoteJSON::rawText(reminder, "method") != "popup")
      continue;
    if (auto lead = RemoteJSON::minutesLead(RemoteJSON::member(reminder, "minutes")))
      leads.push_back(*lead);
  }
  return leads;
}

std::vector<int> alertLeads(const Json& item, const std::vector<int>& defaultLeads) {
  const Json* reminders = RemoteJSON::member(&item, "reminders");
  // A missing reminders object means no alerts, not the calendar defaults.
  if (!reminders || !reminders->is_object())
    return {};
  if (RemoteJSON::flag(reminders, "useDefault"))
    return defaultLeads;
  // Without useDefault only overrides count, and missing overrides give an empty list.
  return popupLeads(RemoteJSON::member(reminders, "overrides"));
}

AttendeeStatus status(const Json& item) {
  for (const Json* attendee : RemoteJSON::objects(RemoteJSON::member(&item, "attendees"))) {
    // The first attendee flagged self decides; an unknown response gives none, as does having no
    // such attendee.
    if (!RemoteJSON::flag(attendee, "self"))
      continue;
    auto response = RemoteJSON::rawText(attendee, "responseStatus");
    if (response == "accepted")
      return AttendeeStatus::accepted;
    if (response == "tentative")
      return AttendeeStatus::tentative;
    if (response == "declined")
      return AttendeeStatus::declined;
    if (response == "needsAction")
      return AttendeeStatus::pending;
    return AttendeeStatus::none;
  }
  return AttendeeStatus::none;
}

bool hasOtherPeople(const Json& item) {
  auto attendees = RemoteJSON::objects(RemoteJSON::member(&item, "attendees"));
  return std::any_of(attendees.begin(), attendees.end(), [](const Json* attendee) {
    // Any attendee flagged neither self nor resource counts.
    return !RemoteJSON::flag(attendee, "self") && !RemoteJSON::flag(attendee, "resource");
  });
}

bool isSharedCalendarAddress(std::string_view address) {
  std::string lower = text::lowercased(address);
  auto endsWithDomain = [&](std::string_view domain) {
    return lower.size() > domain.size() && lower.ends_with(domain) && lower[lower.size() - domain.size() - 1] == '@';
  };
  return endsWithDomain(kGroupCalendarDomain) || endsWithDomain(kResourceCalendarDomain);
}

std::optional<std::string> organizerEmail(const Json& item) {
  const Json* organizer = RemoteJSON::member(&item, "organizer");
  // No organizer is reported when the user organizes the meeting.
  if (!organizer || !organizer->is_object() || RemoteJSON::flag(organizer, "self"))
    return std::nullopt;
  auto address = OrganizerAddress::clean(RemoteJSON::string(RemoteJSON::member(organizer, "email")));
  if (!address || isSharedCalendarAddress(*address))
    return std::nullopt;
  return address;
}

std::optional<MeetingEvent> event(const Json& item, const CalendarInfo& calendar, const std::vector<int>& defaultLeads,
                                  const Calendar& timeZone) {
  // Cancelled items and the types in kSkippedTypes never become meetings.
  if (RemoteJSON::rawText(&item, "status") == "cancelled")
    return std::nullopt;
  if (auto type = RemoteJSON::rawText(&item, "eventType");
      type && std::find(kSkippedTypes.begin(), kSkippedTypes.end(), *type) != kSkippedTypes.end())
    return std::nullopt;
  auto id = RemoteJSON::string(RemoteJSON::member(&item, "id"));
  if (!id)
    return std::nullopt;
  const Json* startObject = RemoteJSON::member(&item, "start");
  if (!startObject || !startObject->is_object())
    return std::nullopt;
  auto start = time(startObject, timeZone);
  if (!start)
    return std::nullopt;
  const Json* endObject = RemoteJSON::member(&item, "end");
  std::optional<Time> end = endObject && endObject->is_object() ? time(endObject, timeZone) : std::nullopt;

  MeetingEvent meeting;
  // The start seconds are joined to the calendar and item id, so the same item id at two starts
  // gives two ids.
  meeting.id = RemoteJSON::eventID(calendar.id, *id, start->instant);
  meeting.title = RemoteJSON::title(RemoteJSON::member(&item, "summary"));
  meeting.start = start->instant;
  // A missing or unreadable end makes the meeting zero-length at its start.
  meeting.end = end ? end->instant : start->instant;
  // Whether the event is all-day follows the start alone.
  meeting.isAllDay = start->isAllDay;
  meeting.setCalendar(calendar);
  meeting.location = RemoteJSON::string(RemoteJSON::member(&item, "location"));
  meeting.notes = RemoteJSON::string(RemoteJSON::member(&item, "description"));
  meeting.url = joinURL(item);
  meeting.attendeeStatus = status(item);
  meeting.hasOtherPeople = hasOtherPeople(item);
  // Alert leads are read only for timed events.
  if (!meeting.isAllDay)
    meeting.alertLeadSeconds = alertLeads(item, defaultLeads);
  meeting.organizerEmail = organizerEmail(item);
  // This runs after location, notes and url are set, because it reads them.
  meeting.joinLink = MeetingLinkDetector::detect({meeting.location, meeting.notes}, meeting.url);
  return meeting;
}

}  // namespace

// Fixed separator positions are checked first and every field is then range-checked, so
// "2024-02-30T09:00:00Z" gives none.
std::optional<Date> parseDateTime(std::string_view text) {
  // 2024-05-06T09:00:00 is 19 characters; a fraction and the zone follow.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  auto year = digits(text, 0, 4);
  auto month = digits(text, 5, 2);
  auto day = digits(text, 8, 2);
  auto hour = digits(text, 11, 2);
  auto minute = digits(text, 14, 2);
  auto second = digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second)
    return std::nullopt;
  // The month test comes before daysInMonth because that function indexes its table by month.
  if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 ||
      *second > 59)
    return std::nullopt;
  std::size_t position = 19;
  double fraction = 0;
  // The length check above guarantees that index 19 exists.
  if (text[position] == '.') {
    std::size_t digitsEnd = position + 1;
    while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
      ++digitsEnd;
    // A dot must be followed by at least one digit.
    if (digitsEnd == position + 1)
      return std::nullopt;
    // The fraction is read as "0" plus the dot and its digits, so ".25" becomes 0.25 seconds.
    std::string decimal = "0";
    decimal.append(text.substr(position, digitsEnd - position));
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), fraction);
    position = digitsEnd;
  }
  // Everything after the fraction must be exactly the zone suffix, so a missing zone gives none.
  auto offset = offsetSeconds(text.substr(position));
  if (!offset)
    return std::nullopt;
  auto local = Calendar::utc().checkedDate(*year, *month, *day, *hour, *minute, *second);
  if (!local)
    return std::nullopt;
  // The fields are read as UTC and then the offset is removed: 09:00:00+02:00 gives 09:00 minus
  // 7200 s, which is 07:00 UTC.
  return *local - *offset + fraction;
}

std::optional<RemotePage<CalendarInfo>> calendars(std::string_view body, std::string_view accountID,
                                                  std::string_view accountEmail) {
  std::optional<Json> page = RemoteJSON::pageObject(body);
  if (!page)
    return std::nullopt;
  RemotePage<CalendarInfo> result;
  for (const Json* item : RemoteJSON::objects(RemoteJSON::member(&*page, "items"))) {
    // Deleted calendars, hidden calendars and calendars with a blank id are skipped.
    if (RemoteJSON::flag(item, "deleted") || RemoteJSON::flag(item, "hidden"))
      continue;
    auto id = RemoteJSON::rawText(item, "id");
    if (!id || text::isBlank(*id))
      continue;
    CalendarInfo info;
    // Prefixing the account id keeps the same calendar id under two accounts apart.
    info.id = std::string(accountID) + "|" + std::string(*id);
    auto title = RemoteJSON::string(RemoteJSON::member(item, "summaryOverride"));
    // The title falls back from summaryOverride to summary and then to the raw id.
    if (!title)
      title = RemoteJSON::string(RemoteJSON::member(item, "summary"));
    info.title = title.value_or(std::string(*id));
    info.sourceTitle = "Google (" + std::string(accountEmail) + ")";
    if (auto color = RemoteJSON::string(RemoteJSON::member(item, "backgroundColor")))
      info.colorHex = text::uppercased(*color);
    result.items.push_back(std::move(info));
  }
  // A missing or blank token leaves nextPageToken empty.
  result.nextPageToken = RemoteJSON::string(RemoteJSON::member(&*page, "nextPageToken"));
  return result;
}

std::optional<RemotePage<MeetingEvent>> events(std::string_view body, const CalendarInfo& calendar,
                                               const Calendar& timeZone) {
  std::optional<Json> page = RemoteJSON::pageObject(body);
  if (!page)
    return std::nullopt;
  // The calendar's default popup reminders are read once per page and shared by every event that
  // uses defaults.
  std::vector<int> defaultLeads = popupLeads(RemoteJSON::member(&*page, "defaultReminders"));
  RemotePage<MeetingEvent> result;
  for (const Json* item : RemoteJSON::objects(RemoteJSON::member(&*page, "items")))
    if (auto meeting = event(*item, calendar, defaultLeads, timeZone))
      result.items.push_back(std::move(*meeting));
  result.nextPageToken = RemoteJSON::string(RemoteJSON::member(&*page, "nextPageToken"));
  return result;
}

}  // namespace pondrel::GoogleCalendarParser
