/*
 * Checks that MicrosoftCalendarParser turns Graph calendar lists and calendar-view pages into
 * CalendarInfo and MeetingEvent values with a next-page token, and that a body that is not a JSON
 * object gives no page at all. The anonymous helpers wrap caller fields in a one-item events page
 * with the item id "e" and a start of 2024-05-06 09:00 UTC, so single-field tests vary only what
 * they append. The table tests then pin down parseUTC, the skip rules, the end and join-link
 * fallbacks, response status, attendees, reminders and organizer addresses. Cut-off fixture bodies
 * must never give a page.
 */
#include "core/remote/MicrosoftCalendarParser.h"

#include "RemoteFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// Every events call here gets this calendar; its id, title and missing colour are copied into each
// expected event, and its id begins each event id.
const CalendarInfo kCalendar{"microsoft:ann.lee@contoso.com|AAMkAGI2TGuLAAA=", "Calendar",
                             "Microsoft (ann.lee@contoso.com)", std::nullopt};

// Event ids join the calendar id, the Graph item id and the start's whole seconds with "|"; a
// 09:00 UTC start on 2024-05-06 gives "...|e|1714986000". Fields not set here keep MeetingEvent's
// defaults, so each test sets only what it expects to differ.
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

// The fields text is spliced in after the fixed start and its trailing comma, so it must be one or
// more complete JSON members; value() throws, ending the test, if the body gives no page.
std::vector<MeetingEvent> eventsOf(const std::string& fields, const Calendar& zone = Calendar::utc()) {
  std::string body =
      R"({"value": [{"id": "e", "start": {"dateTime": "2024-05-06T09:00:00.0000000"}, )" + fields + "}]}";
  return MicrosoftCalendarParser::events(body, kCalendar, zone).value().items;
}

MeetingEvent onlyEvent(const std::string& fields, const Calendar& zone = Calendar::utc()) {
  auto events = eventsOf(fields, zone);
  EXPECT_EQ(events.size(), 1u) << fields;
  // EXPECT_EQ lets the test go on after a wrong count, so an empty result returns a default event
  // instead of indexing an empty vector.
  return events.empty() ? MeetingEvent{} : events[0];
}

}  // namespace

TEST(MicrosoftCalendarParser, CalendarsPage) {
  auto page = MicrosoftCalendarParser::calendars(readRemoteFixture("graph-calendars.json"),
                                                 "microsoft:ann.lee@contoso.com", "ann.lee@contoso.com")
                  .value();
  // The third entry's title equals its own id part, and only the first entry has no colour.
  std::vector<CalendarInfo> expected = {
      {"microsoft:ann.lee@contoso.com|AAMkAGI2TGuLAAA=", "Calendar", "Microsoft (ann.lee@contoso.com)", std::nullopt},
      {"microsoft:ann.lee@contoso.com|AAMkAGI2TGuLBBB=", "Projects", "Microsoft (ann.lee@contoso.com)", "#FF8C00"},
      {"microsoft:ann.lee@contoso.com|AAMkAGI2TGuLCCC=", "AAMkAGI2TGuLCCC=", "Microsoft (ann.lee@contoso.com)",
       "#9FE1E7"},
  };
  EXPECT_EQ(page.items, expected);
  // The next link is kept whole as the token, query included.
  EXPECT_EQ(page.nextPageToken, "https://graph.microsoft.com/v1.0/me/calendars?$top=100&$skip=100");
}

TEST(MicrosoftCalendarParser, CalendarViewPage) {
  auto page = MicrosoftCalendarParser::events(readRemoteFixture("graph-calendar-view.json"), kCalendar,
                                              zoneNamed("Europe/Berlin"))
                  .value();
  const char* teams =
      "https://teams.microsoft.com/l/meetup-join/19%3ameeting_N2JkZTc1%40thread.v2/"
      "0?context=%7b%22Tid%22%3a%2272f988bf%22%7d";

  // 1714986000 is 2024-05-06 09:00 UTC, the same start that ends the id; the lead of 900 seconds
  // is a 15-minute reminder.
  MeetingEvent planning = expectedEvent("AAMkAGI2THVSAAA=", 1714986000, "Quarterly planning", utcDate(2024, 5, 6, 9),
                                        utcDate(2024, 5, 6, 10));
  planning.location = "Microsoft Teams Meeting";
  planning.notes = "Please review the plan before the call.";
  planning.url = urlOf(teams);
  planning.attendeeStatus = AttendeeStatus::tentative;
  planning.hasOtherPeople = true;
  planning.joinLink = MeetingLink{"Microsoft Teams", urlOf(teams)};
  planning.alertLeadSeconds = {900};
  planning.organizerEmail = "Dana.Ruiz@contoso.com";

  // Graph's UTC midnights become Berlin's local midnights; the id follows the moved start.
  MeetingEvent teamDay =
      expectedEvent("AAMkAGI2THVSBBB=", 1715032800, "Team day", utcDate(2024, 5, 6, 22), utcDate(2024, 5, 7, 22));
  // 22:00 UTC on May 6 is 00:00 on May 7 in Berlin at UTC+2, and 1715032800 is that instant in
  // seconds.
  teamDay.isAllDay = true;
  teamDay.attendeeStatus = AttendeeStatus::accepted;

  // The start keeps its half second while the id number 1714998600 (12:30 UTC) drops it, so ids
  // carry only whole seconds.
  MeetingEvent vendor = expectedEvent("AAMkAGI2THVSDDD=", 1714998600, "Vendor call", utcDate(2024, 5, 6, 12, 30) + 0.5,
                                      utcDate(2024, 5, 6, 13));
  vendor.location = "Conference room B";
  vendor.notes = "Dial in from the link.";
  vendor.url = urlOf("https://fabrikam.zoom.us/j/98765432100");
  vendor.attendeeStatus = AttendeeStatus::pending;
  vendor.joinLink = MeetingLink{"Zoom", urlOf("https://fabrikam.zoom.us/j/98765432100")};
  vendor.organizerEmail = "Erin@Fabrikam.com";

  // The fallback title is used and the end equals the start; url stays unset while the Zoom join
  // link is found in the notes text.
  MeetingEvent untitled = expectedEvent("AAMkAGI2THVSEEE=", 1715007600, "Untitled meeting", utcDate(2024, 5, 6, 15),
                                        utcDate(2024, 5, 6, 15));
  untitled.notes = "Zoom: https://us02web.zoom.us/j/81234567890";
  untitled.hasOtherPeople = true;
  untitled.joinLink = MeetingLink{"Zoom", urlOf("https://us02web.zoom.us/j/81234567890")};

  std::vector<MeetingEvent> expected = {planning, teamDay, vendor, untitled};
  // ASSERT stops the test before the loop indexes past a short result.
  ASSERT_EQ(page.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(page.items[i], expected[i]) << "item " << i << " " << page.items[i].id;
  EXPECT_EQ(page.nextPageToken,
            "https://graph.microsoft.com/v1.0/me/calendars/AAMkAGI2TGuLAAA=/calendarView?"
            "startDateTime=2024-05-06T00:00:00Z&endDateTime=2024-05-08T00:00:00Z&$skip=10");
}

TEST(MicrosoftCalendarParser, BodiesThatAreNoJsonObjectGiveNoPage) {
  // "\xff" is a lone byte that is not valid UTF-8, so it fails like the non-object texts.
  for (std::string_view body : {"[]", "", "nope", "\xff"}) {
    EXPECT_FALSE(MicrosoftCalendarParser::calendars(body, "a", "b").has_value()) << body;
    EXPECT_FALSE(MicrosoftCalendarParser::events(body, kCalendar, Calendar::utc()).has_value()) << body;
  }
  // A value that is not an array gives an empty list and a next link that is not a string gives no
  // token, but the page itself is still returned.
  auto empty =
      MicrosoftCalendarParser::events(R"({"value": "x", "@odata.nextLink": 3})", kCalendar, Calendar::utc()).value();
  EXPECT_TRUE(empty.items.empty());
  EXPECT_FALSE(empty.nextPageToken.has_value());
}

TEST(MicrosoftCalendarParser, ParseUTCTable) {
  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  // Parts out of range roll over instead of failing: minute 60 becomes the next hour, second -30
  // steps back to 08:59:30, and month 13 day 32 of 2024 is January 32 of 2025, which is February
  // 1. A missing minute, a space in place of T, a compact date, a second T after the time, a bad
  // fraction or an hour too large for 64 bits fails. A trailing piece such as "00ZZ" or "00+02:00"
  // is dropped, so offsets are ignored.
  const Case cases[] = {
      {"2024-05-06T09:00:00.0000000", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:00:00Z", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:00:00.5", utcDate(2024, 5, 6, 9) + 0.5},
      {"2024-05-06T09:00:00.1234567Z", utcDate(2024, 5, 6, 9) + 0.1234567},
      {"2024-05-06T09:00", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:00:00.", utcDate(2024, 5, 6, 9)},
      {" \t2024-05-06T09:00:00.0000000 ", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:60:00", utcDate(2024, 5, 6, 10)},
      {"2024-05-06T09:00:-30", utcDate(2024, 5, 6, 8, 59, 30)},
      {"2024-05-06T09:00:00:99", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:xx:30:00", utcDate(2024, 5, 6, 9, 30)},
      {"2024-05-06TT09:00", utcDate(2024, 5, 6, 9)},
      {"2024-13-32T00:00:00", utcDate(2025, 2, 1)},
      {"2024-05-06T09", std::nullopt},
      {"2024-05-06 09:00:00", std::nullopt},
      {"2024-05-06T09:00:00.5x", std::nullopt},
      {"2024-05-06T09:00:00.-5", std::nullopt},
      // Time pieces that are no number are passed over.
      {"2024-05-06T09:00:00ZZ", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:00:30\n", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:00:00+02:00", utcDate(2024, 5, 6, 9)},
      {"2024-05-06T09:00T00", std::nullopt},
      {"20240506T09:00:00", std::nullopt},
      {"2024-05-06T99999999999999999999:00", std::nullopt},
      {"2024-05-06T9223372036854775807:00", std::nullopt},
      {"2024-05-06T-9223372036854775808:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MicrosoftCalendarParser::parseUTC(c.text), c.expected) << c.text;
}

TEST(MicrosoftCalendarParser, SkippedItems) {
  // An item is dropped when isCancelled is the boolean true, its id is blank or missing, its start
  // has only a date, its start is not an object, or its dateTime does not parse.
  const char* items[] = {
      R"({"id": "a", "isCancelled": true, "start": {"dateTime": "2024-05-06T09:00:00"}})",
      R"({"id": " ", "start": {"dateTime": "2024-05-06T09:00:00"}})",
      R"({"start": {"dateTime": "2024-05-06T09:00:00"}})",
      R"({"id": "a", "start": {"date": "2024-05-06"}})",
      R"({"id": "a", "start": "2024-05-06T09:00:00"})",
      R"({"id": "a", "start": {"dateTime": "2024-05-06T09"}})",
  };
  for (const char* item : items) {
    auto page = MicrosoftCalendarParser::events(std::string(R"({"value": [)") + item + "]}", kCalendar, Calendar::utc())
                    .value();
    EXPECT_TRUE(page.items.empty()) << item;
  }
  // A string "true" is no cancellation, so the item stays with the helper's id and start.
  EXPECT_EQ(onlyEvent(R"("isCancelled": "true")").id, kCalendar.id + "|e|1714986000");
}

TEST(MicrosoftCalendarParser, EndFallsBackToTheStart) {
  // An end whose dateTime does not parse, that is a plain string, or that is null all leave end
  // equal to start.
  for (const char* end : {R"("end": {"dateTime": "tomorrow"})", R"("end": "2024-05-06T10:00:00")", R"("end": null)"}) {
    MeetingEvent event = onlyEvent(end);
    EXPECT_EQ(event.end, event.start) << end;
  }
}

TEST(MicrosoftCalendarParser, AllDayEventsMoveToLocalMidnights) {
  const char* fields = R"("start": {"dateTime": "2024-05-06T00:00:00.0000000"},
                          "end": {"dateTime": "2024-05-07T00:00:00.0000000"}, "isAllDay": true,
                          "isReminderOn": true, "reminderMinutesBeforeStart": 1080)";
  std::string body = std::string(R"({"value": [{"id": "e", )") + fields + "}]}";
  struct Case {
    const char* zone;
    Date start;
    Date end;
  };
  // Graph's midnights are read as the zone's local midnights: 00:00 in Los Angeles at UTC-7 in May
  // is 07:00 UTC, and May 6 00:00 in Sydney at UTC+10 is May 5 14:00 UTC.
  const Case cases[] = {
      {"America/Los_Angeles", utcDate(2024, 5, 6, 7), utcDate(2024, 5, 7, 7)},
      {"Australia/Sydney", utcDate(2024, 5, 5, 14), utcDate(2024, 5, 6, 14)},
      {"UTC", utcDate(2024, 5, 6), utcDate(2024, 5, 7)},
  };
  for (const auto& c : cases) {
    auto events = MicrosoftCalendarParser::events(body, kCalendar, zoneNamed(c.zone)).value().items;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].isAllDay);
    EXPECT_EQ(events[0].start, c.start) << c.zone;
    EXPECT_EQ(events[0].end, c.end) << c.zone;
    // The reminder is on with 1080 minutes, yet an all-day event gets no alert lead.
    EXPECT_TRUE(events[0].alertLeadSeconds.empty());
    // The id uses the moved start, so it differs per zone.
    EXPECT_EQ(events[0].id, kCalendar.id + "|e|" + std::to_string(static_cast<long long>(c.start.toUnix())));
  }
}

TEST(MicrosoftCalendarParser, JoinURL) {
  struct Case {
    const char* fields;
    std::optional<std::string> url;
  };
  // onlineMeeting.joinUrl wins over onlineMeetingUrl, and a missing or blank joinUrl falls through
  // to it.
  const Case cases[] = {
      {R"("onlineMeeting": {"joinUrl": "https://teams.microsoft.com/l/a"}, "onlineMeetingUrl": "https://teams.microsoft.com/l/b")",
       "https://teams.microsoft.com/l/a"},
      {R"("onlineMeeting": {"conferenceId": "1"}, "onlineMeetingUrl": "https://teams.microsoft.com/l/b")",
       "https://teams.microsoft.com/l/b"},
      {R"("onlineMeeting": {"joinUrl": " "}, "onlineMeetingUrl": "https://teams.microsoft.com/l/b")",
       "https://teams.microsoft.com/l/b"},
      // A join text that is no URL gives none; the second choice is not tried.
      {R"("onlineMeeting": {"joinUrl": "not a url"}, "onlineMeetingUrl": "https://teams.microsoft.com/l/b")",
       std::nullopt},
      {R"("onlineMeeting": null, "onlineMeetingUrl": null)", std::nullopt},
  };
  for (const auto& c : cases) {
    MeetingEvent event = onlyEvent(c.fields);
    std::optional<std::string> url;
    if (event.url)
      url = event.url->text();
    EXPECT_EQ(url, c.url) << c.fields;
  }
  // The link in the location wins over the one in the body preview.
  MeetingEvent fromLocation = onlyEvent(R"("location": {"displayName": "https://meet.google.com/abc-defg-hij"},
                                           "bodyPreview": "https://us02web.zoom.us/j/1")");
  ASSERT_TRUE(fromLocation.joinLink.has_value());
  EXPECT_EQ(fromLocation.joinLink->service, "Google Meet");
}

TEST(MicrosoftCalendarParser, ResponseStatusTable) {
  struct Case {
    const char* responseStatus;
    AttendeeStatus expected;
  };
  // Only these exact lower-case strings inside an object map to a status, with "organizer"
  // counting as accepted; anything else, including other case, a number or a bare string, gives
  // none.
  const Case cases[] = {
      {R"({"response": "accepted"})", AttendeeStatus::accepted},
      {R"({"response": "organizer"})", AttendeeStatus::accepted},
      {R"({"response": "tentativelyAccepted"})", AttendeeStatus::tentative},
      {R"({"response": "declined"})", AttendeeStatus::declined},
      {R"({"response": "notResponded"})", AttendeeStatus::pending},
      {R"({"response": "none"})", AttendeeStatus::none},
      {R"({"response": "Accepted"})", AttendeeStatus::none},
      {R"({"response": 1})", AttendeeStatus::none},
      {R"("accepted")", AttendeeStatus::none},
      {R"({})", AttendeeStatus::none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(onlyEvent(std::string(R"("responseStatus": )") + c.responseStatus).attendeeStatus, c.expected)
        << c.responseStatus;
}

TEST(MicrosoftCalendarParser, OtherPeopleAreAttendeesThatAreNoResource) {
  struct Case {
    const char* attendees;
    bool expected;
  };
  // An attendee counts unless its type is the string "resource"; a missing or numeric type counts,
  // and entries that are not objects are ignored.
  const Case cases[] = {
      {R"([])", false},
      {R"([{"type": "resource"}, {"type": "resource"}])", false},
      {R"([{"type": "resource"}, {"type": "required"}])", true},
      {R"([{"type": "optional"}])", true},
      {R"([{"emailAddress": {"address": "a@b.example"}}])", true},
      {R"([{"type": 3}])", true},
      {R"(["resource", null])", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(onlyEvent(std::string(R"("attendees": )") + c.attendees).hasOtherPeople, c.expected) << c.attendees;
}

TEST(MicrosoftCalendarParser, ReminderLead) {
  struct Case {
    const char* fields;
    std::vector<int> expected;
  };
  // Both isReminderOn true and a whole non-negative minute count are needed; 15 minutes gives 900
  // seconds, and a zero-minute reminder still gives a lead of 0.
  const Case cases[] = {
      {R"("isReminderOn": true, "reminderMinutesBeforeStart": 15)", {900}},
      {R"("isReminderOn": true, "reminderMinutesBeforeStart": 0)", {0}},
      {R"("isReminderOn": false, "reminderMinutesBeforeStart": 15)", {}},
      {R"("isReminderOn": true, "reminderMinutesBeforeStart": -5)", {}},
      {R"("isReminderOn": true, "reminderMinutesBeforeStart": 7.5)", {}},
      {R"("isReminderOn": true)", {}},
      {R"("reminderMinutesBeforeStart": 15)", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(onlyEvent(c.fields).alertLeadSeconds, c.expected) << c.fields;
}

TEST(MicrosoftCalendarParser, OrganizerAddress) {
  struct Case {
    const char* fields;
    std::optional<std::string> expected;
  };
  // A leading "MAILTO:" is removed even in upper case, and a group-calendar address is kept.
  // isOrganizer true gives no address, and so do a missing address, an emailAddress that is a
  // string, or a display-name form.
  const Case cases[] = {
      {R"("organizer": {"emailAddress": {"address": "Dana.Ruiz@contoso.com"}})", "Dana.Ruiz@contoso.com"},
      {R"("organizer": {"emailAddress": {"address": "MAILTO:dana@contoso.com"}})", "dana@contoso.com"},
      {R"("isOrganizer": true, "organizer": {"emailAddress": {"address": "dana@contoso.com"}})", std::nullopt},
      {R"("organizer": {"emailAddress": {"address": "team@group.calendar.google.com"}})",
       "team@group.calendar.google.com"},
      {R"("organizer": {"emailAddress": {"name": "Dana"}})", std::nullopt},
      {R"("organizer": {"emailAddress": "dana@contoso.com"})", std::nullopt},
      {R"("organizer": {"emailAddress": {"address": "Dana <dana@contoso.com>"}})", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(onlyEvent(c.fields).organizerEmail, c.expected) << c.fields;
}

TEST(MicrosoftCalendarParser, CutOffPagesNeverCrash) {
  for (const char* name : {"graph-calendars.json", "graph-calendar-view.json"}) {
    std::string body = readRemoteFixture(name);
    // Every prefix in 31-byte steps, from empty up to short of the full file, must give no page
    // from either parser.
    for (std::size_t length = 0; length < body.size(); length += 31) {
      std::string_view cut(body.data(), length);
      EXPECT_FALSE(MicrosoftCalendarParser::calendars(cut, "a", "b").has_value());
      EXPECT_FALSE(MicrosoftCalendarParser::events(cut, kCalendar, Calendar::utc()).has_value());
    }
  }
}
