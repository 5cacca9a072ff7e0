/*
 * Tests GoogleCalendarParser. calendars() turns a calendar-list page into CalendarInfo entries,
 * and events() turns an events page into MeetingEvents stamped with the given calendar's id, title
 * and colour. Each returns the items plus an optional next-page token, or nothing when the body is
 * not a JSON object. Timed starts go through parseDateTime, all-day dates land on local midnight
 * of the passed zone, and items of the wrong shape are skipped or read in part without failing the
 * page. eventsOf wraps one item in a page so each rule can be checked alone, while the fixtures
 * cover whole pages.
 */
#include "core/remote/GoogleCalendarParser.h"

#include "RemoteFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// The calendar every event test parses against; its id is an account key, a bar and the calendar's
// own id, the same shape calendars() builds below.
const CalendarInfo kCalendar{"google:ann.lee@example.com|ann.lee@example.com", "ann.lee@example.com",
                             "Google (ann.lee@example.com)", "#9FE1E7"};

// Builds the event the parser should give: the id joins the calendar id, the event id and the
// start in whole Unix seconds with bars. Calendar fields come from kCalendar and everything else
// stays at its default.
MeetingEvent expectedEvent(const char* eventID, std::int64_t startUnix, const char* title, Date start, Date end) {
  MeetingEvent event;
  event.id = kCalendar.id + "|" + eventID + "|" + std::to_string(startUnix);
  event.title = title;
  event.start = start;
  event.end = end;
  event.calendarID = kCalendar.id;
  event.calendarName = kCalendar.title;
  event.calendarColorHex = kCalendar.colorHex;
  return event;
}

// One item on a page of its own, for the rules that are easier to see one at a time.
std::vector<MeetingEvent> eventsOf(const std::string& item, const std::string& pageExtras = "",
                                   const Calendar& zone = Calendar::utc()) {
  // pageExtras is pasted directly in front of "items", so a non-empty value must bring its own
  // trailing comma and space.
  std::string body = "{" + pageExtras + R"("items": [)" + item + "]}";
  return GoogleCalendarParser::events(body, kCalendar, zone).value().items;
}

}  // namespace

TEST(GoogleCalendarParser, CalendarListPage) {
  auto page = GoogleCalendarParser::calendars(readRemoteFixture("google-calendar-list.json"),
                                              "google:ann.lee@example.com", "ann.lee@example.com")
                  .value();
  // Each expected id is the account key passed above, a bar and the calendar's own id; the last
  // entry's title equals that own id, and two entries have no colour.
  std::vector<CalendarInfo> expected = {
      {"google:ann.lee@example.com|ann.lee@example.com", "ann.lee@example.com", "Google (ann.lee@example.com)",
       "#9FE1E7"},
      {"google:ann.lee@example.com|c_18888dd4bf3f4d89@group.calendar.google.com", "Team",
       "Google (ann.lee@example.com)", "#42D692"},
      {"google:ann.lee@example.com|addressbook#contacts@group.v.calendar.google.com", "Birthdays",
       "Google (ann.lee@example.com)", std::nullopt},
      {"google:ann.lee@example.com|3hd7k2m0lqk8p@group.calendar.google.com", "3hd7k2m0lqk8p@group.calendar.google.com",
       "Google (ann.lee@example.com)", std::nullopt},
  };
  EXPECT_EQ(page.items, expected);
  // The token is compared as opaque text, exactly as it appears on the page.
  EXPECT_EQ(page.nextPageToken, "EjcKLWM_MTg4ODhkZDRiZjNmNGQ4OUBncm91cC5jYWxlbmRhci5nb29nbGUuY29tGAEggICA6vK0_gI=");
}

TEST(GoogleCalendarParser, EventsPage) {
  auto page =
      GoogleCalendarParser::events(readRemoteFixture("google-events.json"), kCalendar, zoneNamed("Europe/Berlin"))
          .value();

  // The page is read with the Berlin zone, but expected times are UTC instants; the id's
  // 1714978800 is the 07:00 UTC start in whole seconds.
  MeetingEvent weekly = expectedEvent("4kq2vj1h8ssd0mbi2e9q6u7lb5_20240506T070000Z", 1714978800, "Weekly Sync",
                                      utcDate(2024, 5, 6, 7), utcDate(2024, 5, 6, 7, 30));
  weekly.location = "Room 4.12";
  weekly.notes = "Agenda: https://docs.example.com/d/weekly";
  weekly.url = urlOf("https://meet.google.com/abc-defg-hij");
  weekly.attendeeStatus = AttendeeStatus::accepted;
  weekly.hasOtherPeople = true;
  weekly.joinLink = MeetingLink{"Google Meet", urlOf("https://meet.google.com/abc-defg-hij")};
  // Leads are kept in seconds, so a 10-minute reminder becomes 600.
  weekly.alertLeadSeconds = {600};
  weekly.organizerEmail = "bob.kim@example.com";

  // The fractional quarter second survives into the start Date, while the id still uses the
  // whole-second 1714993200.
  MeetingEvent design =
      expectedEvent("design0002", 1714993200, "Design review", utcDate(2024, 5, 6, 11) + 0.25, utcDate(2024, 5, 6, 12));
  // No url is expected here; the join link is taken from the link in notes.
  design.notes = "Join: https://us02web.zoom.us/j/81234567890?pwd=QWERTYabc";
  design.attendeeStatus = AttendeeStatus::pending;
  design.hasOtherPeople = true;
  design.joinLink = MeetingLink{"Zoom", urlOf("https://us02web.zoom.us/j/81234567890?pwd=QWERTYabc")};
  design.alertLeadSeconds = {300, 900};

  // Local midnights of Berlin in summer time.
  MeetingEvent offsite =
      expectedEvent("offsite0003", 1715032800, "Company offsite", utcDate(2024, 5, 6, 22), utcDate(2024, 5, 7, 22));
  // The id's 1715032800 is the zone-shifted start at 22:00 UTC, not UTC midnight, and the span is
  // a full 24 hours.
  offsite.isAllDay = true;

  MeetingEvent desk =
      expectedEvent("room0006", 1714996800, "Desk booking", utcDate(2024, 5, 6, 12), utcDate(2024, 5, 6, 13));
  desk.attendeeStatus = AttendeeStatus::tentative;

  MeetingEvent call =
      expectedEvent("call0007", 1715004000, "Untitled meeting", utcDate(2024, 5, 6, 14), utcDate(2024, 5, 6, 14));
  call.url = urlOf("https://meet.google.com/xyz-abcd-efg");
  call.joinLink = MeetingLink{"Google Meet", urlOf("https://meet.google.com/xyz-abcd-efg")};
  // The organizer address keeps its mixed case.
  call.organizerEmail = "Dana.Ruiz@Partner.example.org";

  std::vector<MeetingEvent> expected = {weekly, design, offsite, desk, call};
  // Checking the size first keeps the loop from indexing past the parsed items.
  ASSERT_EQ(page.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(page.items[i], expected[i]) << "item " << i << " " << page.items[i].id;
  EXPECT_EQ(page.nextPageToken, "CkkKOwo5MGZ0cWI0aGJvZjdlZ2Nl");
}

TEST(GoogleCalendarParser, BodiesThatAreNoJsonObjectGiveNoPage) {
  // An array at the top level, empty text and bodies that are not valid JSON all give no page from
  // either parser.
  for (std::string_view body : {"[]", "", "nope", "[{\"items\": []}]", "\xc3\x28"}) {
    EXPECT_FALSE(GoogleCalendarParser::events(body, kCalendar, Calendar::utc()).has_value()) << body;
    EXPECT_FALSE(GoogleCalendarParser::calendars(body, "a", "b").has_value()) << body;
  }
}

TEST(GoogleCalendarParser, MalformedPagesGiveWhatCanBeRead) {
  // Any JSON object gives a page: items that are missing or not an array yield nothing, non-object
  // entries are skipped, and a token that is not text or is blank is dropped.
  for (const char* body : {R"({})", R"({"items": 5, "nextPageToken": 7})", R"({"items": {"id": "x"}})",
                           R"({"items": [null, 1, "x", []], "nextPageToken": "  "})"}) {
    auto events = GoogleCalendarParser::events(body, kCalendar, Calendar::utc()).value();
    EXPECT_TRUE(events.items.empty()) << body;
    EXPECT_FALSE(events.nextPageToken.has_value()) << body;
    EXPECT_TRUE(GoogleCalendarParser::calendars(body, "a", "b").value().items.empty()) << body;
  }
  // Items of the wrong shape anywhere inside leave the rest of the page intact.
  auto events = eventsOf(R"({"id": "a", "start": "2024-05-06", "summary": "A"},
                            {"id": "b", "start": {"dateTime": 5}, "summary": "B"},
                            {"id": "c", "start": {"dateTime": "2024-05-06T09:00:00Z"}, "end": "later",
                             "attendees": "x", "reminders": [1], "conferenceData": [], "organizer": "o"})");
  // Only c survives, because a's start is plain text and b's dateTime is a number. c's unreadable
  // end, attendees, reminders, conference data and organizer are each ignored on their own.
  ASSERT_EQ(events.size(), 1u);
  // An unreadable end falls back to the start.
  EXPECT_EQ(events[0].end, events[0].start);
  EXPECT_TRUE(events[0].alertLeadSeconds.empty());
  EXPECT_EQ(events[0].attendeeStatus, AttendeeStatus::none);
}

TEST(GoogleCalendarParser, DateTimeTable) {
  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  // parseDateTime requires seconds, at least one fraction digit after a dot, and an offset of Z or
  // ±hh:mm, with T and Z in either case and no surrounding spaces. Dates and hours must be real,
  // and +24:00 is refused. A -04:30 offset adds four and a half hours, so 09:00 becomes 13:30 UTC.
  const Case cases[] = {
      {"2024-05-06T09:00:00+02:00", utcDate(2024, 5, 6, 7)},
      {"2024-05-06T09:00:00-04:30", utcDate(2024, 5, 6, 13, 30)},
      {"2024-05-06T09:00:00Z", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:00:00.250Z", utcDate(2024, 5, 6, 9) + 0.25},
      {"2024-05-06T09:00:00.5+01:00", utcDate(2024, 5, 6, 8) + 0.5},
      {"2024-05-06t09:00:00z", utcDate(2024, 5, 6, 9)},
      {"2024-02-29T23:59:59Z", utcDate(2024, 2, 29, 23, 59, 59)},
      {"2024-05-06T09:00:00", std::nullopt},
      {"2024-05-06T09:00Z", std::nullopt},
      {"2024-05-06T09:00:00.Z", std::nullopt},
      {"2024-05-06 09:00:00Z", std::nullopt},
      {"2024-05-06T09:00:00+0200", std::nullopt},
      {"2024-05-06T09:00:00+24:00", std::nullopt},
      {"2023-02-29T09:00:00Z", std::nullopt},
      {"2024-13-06T09:00:00Z", std::nullopt},
      {"2024-05-06T24:00:00Z", std::nullopt},
      {" 2024-05-06T09:00:00Z", std::nullopt},
      {"2024-05-06T09:00:00Z ", std::nullopt},
      {"2024-05-06", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GoogleCalendarParser::parseDateTime(c.text), c.expected) << c.text;
}

TEST(GoogleCalendarParser, UnreadableDateTimeIsNotRescuedByDate) {
  // A dateTime string that fails to parse drops the event even though a usable date sits beside
  // it.
  EXPECT_TRUE(eventsOf(R"({"id": "a", "start": {"dateTime": "2024-05-06T09:00:00", "date": "2024-05-06"}})").empty());
  // A date-time that is no text leaves the date to decide.
  auto events = eventsOf(R"({"id": "a", "start": {"dateTime": null, "date": "2024-05-06"}})");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].isAllDay);
}

TEST(GoogleCalendarParser, AllDayEventsUseTheGivenZone) {
  const char* item = R"({"id": "a", "start": {"date": "2024-05-06"}, "end": {"date": "2024-05-07"},
                         "reminders": {"useDefault": true}})";
  const char* defaults = R"("defaultReminders": [{"method": "popup", "minutes": 10}], )";
  struct Case {
    const char* zone;
    Date start;
    Date end;
  };
  const Case cases[] = {
      {"America/New_York", utcDate(2024, 5, 6, 4), utcDate(2024, 5, 7, 4)},
      {"Asia/Tokyo", utcDate(2024, 5, 5, 15), utcDate(2024, 5, 6, 15)},
      {"UTC", utcDate(2024, 5, 6), utcDate(2024, 5, 7)},
  };
  for (const auto& c : cases) {
    auto events = eventsOf(item, defaults, zoneNamed(c.zone));
    ASSERT_EQ(events.size(), 1u) << c.zone;
    EXPECT_TRUE(events[0].isAllDay);
    EXPECT_EQ(events[0].start, c.start) << c.zone;
    EXPECT_EQ(events[0].end, c.end) << c.zone;
    // Even with useDefault and page defaults present, the all-day item gets no leads.
    EXPECT_TRUE(events[0].alertLeadSeconds.empty());
    // The id's number follows the zone-shifted start, so the same item gets a different id in each
    // zone.
    EXPECT_EQ(events[0].id, kCalendar.id + "|a|" + std::to_string(static_cast<long long>(c.start.toUnix())));
  }
  // Out-of-range parts carry over; a date no calendar can form leaves the event out.
  auto rolled = eventsOf(R"({"id": "a", "start": {"date": "2024-13-01"}})");
  ASSERT_EQ(rolled.size(), 1u);
  // Month 13 rolls into January of the next year instead of being refused.
  EXPECT_EQ(rolled[0].start, utcDate(2025, 1, 1));
  EXPECT_TRUE(eventsOf(R"({"id": "a", "start": {"date": "9999999-01-01"}})").empty());
  // A date without dashes drops the event, as does the year too large to form.
  EXPECT_TRUE(eventsOf(R"({"id": "a", "start": {"date": "20240506"}})").empty());
}

TEST(GoogleCalendarParser, SkippedItems) {
  // Dropped items: cancelled status; the focus, out-of-office and working-location types; an id
  // that is blank or not text; and a start that is missing or empty.
  const char* items[] = {
      R"({"id": "a", "status": "cancelled", "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": "a", "eventType": "focusTime", "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": "a", "eventType": "outOfOffice", "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": "a", "eventType": "workingLocation", "start": {"date": "2024-05-06"}})",
      R"({"id": "  ", "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": 5, "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": "a"})",
      R"({"id": "a", "start": {}})",
  };
  for (const char* item : items)
    EXPECT_TRUE(eventsOf(item).empty()) << item;
  // Status and type are matched exactly and only as text, so "Cancelled", other types and an array
  // eventType keep the item.
  const char* kept[] = {
      R"({"id": "a", "status": "tentative", "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": "a", "status": "Cancelled", "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": "a", "eventType": "fromGmail", "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
      R"({"id": " a", "eventType": ["focusTime"], "start": {"dateTime": "2024-05-06T09:00:00Z"}})",
  };
  for (const char* item : kept)
    EXPECT_EQ(eventsOf(item).size(), 1u) << item;
  // The id is not trimmed, so its leading space carries into the event id; 1714986000 is 09:00
  // UTC.
  EXPECT_EQ(eventsOf(kept[3])[0].id, kCalendar.id + "| a|1714986000");
}

TEST(GoogleCalendarParser, JoinURLPrefersTheFirstVideoEntry) {
  struct Case {
    const char* fields;
    std::optional<std::string> url;
  };
  // The url comes from the first entry point whose type is exactly "video" when its uri parses,
  // and otherwise from hangoutLink. A capitalised "Video", a conferenceData that is plain text and
  // a blank hangoutLink leave no url.
  const Case cases[] = {
      {R"("conferenceData": {"entryPoints": [{"entryPointType": "phone", "uri": "tel:+1-555-0100"},
          {"entryPointType": "video", "uri": "https://meet.google.com/aaa-bbbb-ccc"}]},
          "hangoutLink": "https://meet.google.com/hangout")",
       "https://meet.google.com/aaa-bbbb-ccc"},
      {R"("conferenceData": {"entryPoints": [{"entryPointType": "phone", "uri": "tel:+1-555-0100"}]},
          "hangoutLink": "https://meet.google.com/hangout")",
       "https://meet.google.com/hangout"},
      // An unusable first video entry falls back to hangoutLink; later video entries are not looked at.
      {R"("conferenceData": {"entryPoints": [{"entryPointType": "video", "uri": "not a url"},
          {"entryPointType": "video", "uri": "https://meet.google.com/second"}]},
          "hangoutLink": "https://meet.google.com/hangout")",
       "https://meet.google.com/hangout"},
      {R"("conferenceData": {"entryPoints": [{"entryPointType": "Video", "uri": "https://meet.google.com/x"}]})",
       std::nullopt},
      {R"("conferenceData": "https://meet.google.com/x", "hangoutLink": "  ")", std::nullopt},
      {R"("hangoutLink": "https://meet.google.com/hangout")", "https://meet.google.com/hangout"},
  };
  for (const auto& c : cases) {
    auto events =
        eventsOf(std::string(R"({"id": "a", "start": {"dateTime": "2024-05-06T09:00:00Z"}, )") + c.fields + "}");
    ASSERT_EQ(events.size(), 1u) << c.fields;
    std::optional<std::string> url;
    // The url is unwrapped to text so that an absent url compares equal to nullopt.
    if (events[0].url)
      url = events[0].url->text();
    EXPECT_EQ(url, c.url) << c.fields;
  }
}

TEST(GoogleCalendarParser, JoinLinkComesFromLocationOrDescriptionWithoutConference) {
  auto events = eventsOf(R"({"id": "a", "start": {"dateTime": "2024-05-06T09:00:00Z"},
                            "location": "https://teams.microsoft.com/l/meetup-join/abc",
                            "description": "or https://us02web.zoom.us/j/123"})");
  ASSERT_EQ(events.size(), 1u);
  // Without conference data or hangoutLink no url is set, yet a join link is still found in the
  // text; here the location's link wins over the description's.
  EXPECT_FALSE(events[0].url.has_value());
  ASSERT_TRUE(events[0].joinLink.has_value());
  EXPECT_EQ(events[0].joinLink->service, "Microsoft Teams");
}

TEST(GoogleCalendarParser, ReminderLeads) {
  const char* defaults = R"("defaultReminders": [{"method": "popup", "minutes": 10}, {"method": "email", "minutes": 30},
                            {"method": "popup", "minutes": 10}], )";
  struct Case {
    const char* reminders;
    std::vector<int> leads;
  };
  // Only the JSON true for useDefault takes the page's defaultReminders, and overrides are then
  // ignored; otherwise overrides are read. Only the exact method "popup" counts and duplicates are
  // kept. Minutes must be a non-negative whole number, so 7.0 gives 420 while -5, 2.5 and "4" are
  // skipped. An array in place of the object gives no leads.
  const Case cases[] = {
      {R"({"useDefault": true})", {600, 600}},
      {R"({"useDefault": true, "overrides": [{"method": "popup", "minutes": 1}]})", {600, 600}},
      {R"({"useDefault": false, "overrides": [{"method": "popup", "minutes": 15}, {"method": "popup", "minutes": 5}]})",
       {900, 300}},
      {R"({"useDefault": "true", "overrides": [{"method": "popup", "minutes": 0}]})", {0}},
      {R"({"overrides": [{"method": "popup", "minutes": -5}, {"method": "popup", "minutes": 2.5},
          {"method": "Popup", "minutes": 3}, {"method": "popup", "minutes": "4"}, {"method": "popup", "minutes": 7.0}]})",
       {420}},
      {R"({"useDefault": false})", {}},
      {R"([{"method": "popup", "minutes": 5}])", {}},
  };
  for (const auto& c : cases) {
    auto events = eventsOf(
        std::string(R"({"id": "a", "start": {"dateTime": "2024-05-06T09:00:00Z"}, "reminders": )") + c.reminders + "}",
        defaults);
    ASSERT_EQ(events.size(), 1u) << c.reminders;
    EXPECT_EQ(events[0].alertLeadSeconds, c.leads) << c.reminders;
  }
  // Default leads belong to the page that carries them.
  auto withoutDefaults =
      eventsOf(R"({"id": "a", "start": {"dateTime": "2024-05-06T09:00:00Z"}, "reminders": {"useDefault": true}})");
  EXPECT_TRUE(withoutDefaults.at(0).alertLeadSeconds.empty());
}

TEST(GoogleCalendarParser, AttendeesGiveTheAnswerAndOtherPeople) {
  struct Case {
    const char* attendees;
    AttendeeStatus status;
    bool others;
  };
  // Only an entry whose self is exactly true and whose responseStatus is a known lowercase word
  // sets the answer, with needsAction mapping to pending; the first such entry wins. Resources and
  // self entries are not other people, but an entry with a text self or with resource false is.
  const Case cases[] = {
      {R"([{"self": true, "responseStatus": "accepted"}])", AttendeeStatus::accepted, false},
      {R"([{"self": true, "responseStatus": "tentative"}, {"resource": true}])", AttendeeStatus::tentative, false},
      {R"([{"self": true, "responseStatus": "declined"}, {"resource": true}, {"email": "g@example.com"}])",
       AttendeeStatus::declined, true},
      {R"([{"self": true, "responseStatus": "needsAction"}])", AttendeeStatus::pending, false},
      {R"([{"self": true, "responseStatus": "Accepted"}])", AttendeeStatus::none, false},
      {R"([{"self": true}])", AttendeeStatus::none, false},
      {R"([{"responseStatus": "accepted", "resource": false}])", AttendeeStatus::none, true},
      {R"([{"self": "true", "responseStatus": "accepted"}])", AttendeeStatus::none, true},
      {R"([{"self": true, "responseStatus": "declined"}, {"self": true, "responseStatus": "accepted"}])",
       AttendeeStatus::declined, false},
      {R"([])", AttendeeStatus::none, false},
  };
  for (const auto& c : cases) {
    auto events = eventsOf(std::string(R"({"id": "a", "start": {"dateTime": "2024-05-06T09:00:00Z"}, "attendees": )") +
                           c.attendees + "}");
    ASSERT_EQ(events.size(), 1u) << c.attendees;
    EXPECT_EQ(events[0].attendeeStatus, c.status) << c.attendees;
    EXPECT_EQ(events[0].hasOtherPeople, c.others) << c.attendees;
  }
}

TEST(GoogleCalendarParser, OrganizerAddress) {
  struct Case {
    const char* organizer;
    std::optional<std::string> expected;
  };
  // The address is trimmed and loses a mailto: prefix and any query. It is dropped when self is
  // true, when the domain is a group, resource or group.v calendar domain in any case, when it is
  // not an address, or when organizer is not an object. The domain must match whole labels, so
  // notgroup is kept.
  const Case cases[] = {
      {R"({"email": "Bob.Kim@Example.com"})", "Bob.Kim@Example.com"},
      {R"({"email": " mailto:bob@example.com?subject=x "})", "bob@example.com"},
      {R"({"email": "bob@example.com", "self": true})", std::nullopt},
      {R"({"email": "team@group.calendar.google.com"})", std::nullopt},
      {R"({"email": "C_123@Resource.Calendar.Google.com"})", std::nullopt},
      {R"({"email": "someone@notgroup.calendar.google.com"})", "someone@notgroup.calendar.google.com"},
      {R"({"email": "en.german#holiday@group.v.calendar.google.com"})", std::nullopt},
      {R"({"email": "not an address"})", std::nullopt},
      {R"({"displayName": "Bob"})", std::nullopt},
      {R"("bob@example.com")", std::nullopt},
  };
  for (const auto& c : cases) {
    auto events = eventsOf(std::string(R"({"id": "a", "start": {"dateTime": "2024-05-06T09:00:00Z"}, "organizer": )") +
                           c.organizer + "}");
    ASSERT_EQ(events.size(), 1u) << c.organizer;
    EXPECT_EQ(events[0].organizerEmail, c.expected) << c.organizer;
  }
}

TEST(GoogleCalendarParser, CutOffPagesNeverCrash) {
  for (const char* name : {"google-calendar-list.json", "google-events.json"}) {
    std::string body = readRemoteFixture(name);
    // Prefixes are taken every 31 bytes, starting with the empty one and never reaching the full
    // body. None of them is a complete JSON object, so both parsers must return nothing.
    for (std::size_t length = 0; length < body.size(); length += 31) {
      std::string_view cut(body.data(), length);
      EXPECT_FALSE(GoogleCalendarParser::calendars(cut, "a", "b").has_value());
      EXPECT_FALSE(GoogleCalendarParser::events(cut, kCalendar, Calendar::utc()).has_value());
    }
  }
}
