/*
 * Tests the static helpers that turn iCalendar text into meetings. The helpers read own addresses
 * from a plain list, read attendee addresses and answers, decide whether other people attend,
 * compute alarm leads and build identifiers. events() uses all of them to expand a whole file
 * within a date window. Property lines go through ics::Property, so each helper gets the same kind
 * of input a real file would give it. kOwn supplies the user's addresses wherever a case needs
 * them.
 */
#include "core/ics/LocalEventReader.h"

#include "core/remote/RemoteFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// If a line does not parse, this records a test failure but still returns a placeholder property
// named X, so the other cases in a table keep running.
ics::Property property(const char* line) {
  auto parsed = ics::Property::parse(line);
  EXPECT_TRUE(parsed.has_value()) << line;
  return parsed.value_or(ics::Property{"X", {}, ""});
}

const LocalEventReader::OwnAddresses kOwn{"me@example.com"};

}  // namespace

TEST(LocalEventReader, OwnAddressesFile) {
  EXPECT_EQ(LocalEventReader::ownAddresses("me@example.com\n\n  mailto:Me@Work.Example \r\nnonsense\nME@example.com"),
            (LocalEventReader::OwnAddresses{"me@example.com", "me@work.example"}));
  EXPECT_TRUE(LocalEventReader::ownAddresses("").empty());
}

// A mailto value wins and is lowercased. A urn value falls back to the EMAIL parameter, and with
// neither there is no address.
TEST(LocalEventReader, AttendeeAddress) {
  EXPECT_EQ(LocalEventReader::address(property("ATTENDEE;CN=Me:MAILTO:Me@Example.com")), "me@example.com");
  EXPECT_EQ(LocalEventReader::address(property("ATTENDEE;EMAIL=me@example.com:urn:uuid:1234")), "me@example.com");
  EXPECT_EQ(LocalEventReader::address(property("ATTENDEE:urn:uuid:1234")), std::nullopt);
}

TEST(LocalEventReader, OwnAnswer) {
  struct Case {
    std::vector<const char*> attendees;
    LocalEventReader::OwnAddresses own;
    AttendeeStatus expected;
  };
  // PARTSTAT matches in any letter case. A missing PARTSTAT counts as pending, just like
  // NEEDS-ACTION, while DELEGATED and unknown values give none.
  const std::vector<Case> cases = {
      {{"ATTENDEE;PARTSTAT=TENTATIVE:mailto:me@example.com"}, kOwn, AttendeeStatus::tentative},
      {{"ATTENDEE;PARTSTAT=accepted:mailto:ME@example.com"}, kOwn, AttendeeStatus::accepted},
      {{"ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.com"}, kOwn, AttendeeStatus::declined},
      {{"ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com"}, kOwn, AttendeeStatus::pending},
      {{"ATTENDEE:mailto:me@example.com"}, kOwn, AttendeeStatus::pending},
      {{"ATTENDEE;PARTSTAT=DELEGATED:mailto:me@example.com"}, kOwn, AttendeeStatus::none},
      {{"ATTENDEE;PARTSTAT=X-ODD:mailto:me@example.com"}, kOwn, AttendeeStatus::none},
      // The first attendee with an own address decides.
      {{"ATTENDEE;PARTSTAT=ACCEPTED:mailto:ann@example.com", "ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.com",
        "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com"},
       kOwn,
       AttendeeStatus::declined},
      // Without an owner file nobody is the user.
      {{"ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com"}, {}, AttendeeStatus::none},
      {{}, kOwn, AttendeeStatus::none},
  };
  for (const Case& c : cases) {
    std::vector<ics::Property> attendees;
    for (const char* line : c.attendees)
      attendees.push_back(property(line));
    EXPECT_EQ(LocalEventReader::attendeeStatus(attendees, c.own), c.expected)
        << (c.attendees.empty() ? "-" : c.attendees[0]);
  }
}

// An attendee counts when CUTYPE is absent or INDIVIDUAL, even with only a urn value and no
// address. Every other type, including X- values, does not count, and neither does the user's own
// address.
TEST(LocalEventReader, OtherPeopleAreIndividualsOtherThanTheUser) {
  struct Case {
    const char* attendee;
    bool counts;
  };
  const std::vector<Case> cases = {
      {"ATTENDEE:mailto:bob@example.com", true},
      {"ATTENDEE;CUTYPE=INDIVIDUAL:mailto:bob@example.com", true},
      {"ATTENDEE;CN=Bob:urn:uuid:77", true},
      {"ATTENDEE;CUTYPE=ROOM:mailto:room@example.com", false},
      {"ATTENDEE;CUTYPE=RESOURCE:mailto:projector@example.com", false},
      {"ATTENDEE;CUTYPE=GROUP:mailto:team@example.com", false},
      {"ATTENDEE;CUTYPE=UNKNOWN:mailto:who@example.com", false},
      {"ATTENDEE;CUTYPE=X-ROBOT:mailto:bot@example.com", false},
      {"ATTENDEE:mailto:me@example.com", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalEventReader::hasOtherPeople({property(c.attendee)}, kOwn), c.counts) << c.attendee;
  EXPECT_FALSE(LocalEventReader::hasOtherPeople({}, kOwn));
}

TEST(LocalEventReader, AlarmLeads) {
  // The occurrence runs from 09:00 to 10:00 UTC. A lead is the number of seconds before the start,
  // and an alarm that would fire after the start yields no lead.
  const Date start = utcDate(2025, 3, 3, 9);
  const Date end = utcDate(2025, 3, 3, 10);
  struct Case {
    const char* trigger;
    std::optional<int> lead;
  };
  // -P1DT2H is 86400 + 7200 = 93600. RELATED=END -PT1H30M fires at 08:30, which is 1800 before the
  // start, while -PT15M from the end fires at 09:45, after the start. The absolute 08:58:30 gives
  // 90.
  const std::vector<Case> cases = {
      {"TRIGGER:-PT15M", 900},
      {"TRIGGER;RELATED=START:PT0S", 0},
      {"TRIGGER:PT5M", std::nullopt},
      {"TRIGGER:+PT5M", std::nullopt},
      {"TRIGGER:-P1DT2H", 93600},
      {"TRIGGER:-P1W", 604800},
      {"TRIGGER;RELATED=END:-PT1H30M", 1800},
      {"TRIGGER;RELATED=END:-PT15M", std::nullopt},
      {"TRIGGER;VALUE=DATE-TIME:20250303T084500Z", 900},
      {"TRIGGER:20250303T085830Z", 90},
      {"TRIGGER;VALUE=DATE-TIME:20250303T090100Z", std::nullopt},
      {"TRIGGER:soon", std::nullopt},
      {"TRIGGER:", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalEventReader::alarmLead(property(c.trigger), start, end), c.lead) << c.trigger;
}

// The '/' between calendar and UID is kept. Any '%', '|' or newline in either part is
// percent-encoded, so the bar stays free to mark the occurrence suffix in the event identifiers
// further down.
TEST(LocalEventReader, ItemIdentifierKeepsTheSeparatorFree) {
  EXPECT_EQ(LocalEventReader::itemIdentifier("home/personal", "abc@example.com"), "home/personal/abc@example.com");
  EXPECT_EQ(LocalEventReader::itemIdentifier("a|b/c", "50%|x\n"), "a%7Cb/c/50%25%7Cx%0A");
}

// The daily rule yields 3, 4 and 5 March. EXDATE removes the 4th, the RECURRENCE-ID block replaces
// the 5th, and the cancelled event gives nothing, so two meetings fall inside the March window.
TEST(LocalEventReader, MeetingsOfOneFile) {
  const std::string text =
      "BEGIN:VCALENDAR\r\n"
      "BEGIN:VEVENT\r\n"
      "UID:series-1\r\n"
      "DTSTART:20250303T090000Z\r\n"
      "DTEND:20250303T100000Z\r\n"
      "RRULE:FREQ=DAILY;COUNT=3\r\n"
      "EXDATE:20250304T090000Z\r\n"
      "ORGANIZER:mailto:me@example.com\r\n"
      "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\r\n"
      "BEGIN:VALARM\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"
      "END:VEVENT\r\n"
      "BEGIN:VEVENT\r\n"
      "UID:series-1\r\n"
      "RECURRENCE-ID:20250305T090000Z\r\n"
      "DTSTART:20250305T093000Z\r\n"
      "DTEND:20250305T100000Z\r\n"
      "SUMMARY:Moved\r\n"
      "ORGANIZER:mailto:ann@example.com\r\n"
      "BEGIN:VALARM\r\nTRIGGER:-PT1M\r\nEND:VALARM\r\n"
      "END:VEVENT\r\n"
      "BEGIN:VEVENT\r\n"
      "UID:gone\r\n"
      "DTSTART:20250303T090000Z\r\n"
      "STATUS:CANCELLED\r\n"
      "END:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  CalendarInfo calendar{"home/personal", "Personal", "Home", "#FF8000"};
  std::vector<MeetingEvent> meetings =
      LocalEventReader::events(text, calendar, kOwn, utcDate(2025, 3, 1), utcDate(2025, 4, 1), Calendar::utc());
  ASSERT_EQ(meetings.size(), 2u);

  // After the bar comes the occurrence start in Unix seconds: 1740992400 is 2025-03-03 09:00 UTC.
  EXPECT_EQ(meetings[0].id, "home/personal/series-1|1740992400");
  EXPECT_EQ(meetings[0].title, "");
  EXPECT_EQ(meetings[0].calendarColorHex, "#FF8000");
  EXPECT_EQ(meetings[0].attendeeStatus, AttendeeStatus::accepted);
  // The organizer is in kOwn, and in that case no organizer email is reported.
  EXPECT_EQ(meetings[0].organizerEmail, std::nullopt);
  EXPECT_EQ(meetings[0].alertLeadSeconds, std::vector<int>{600});

  // The override's identifier uses its moved start of 09:30, which is 1741167000, not the 09:00 of
  // its RECURRENCE-ID.
  EXPECT_EQ(meetings[1].id, "home/personal/series-1|1741167000");
  EXPECT_EQ(meetings[1].title, "Moved");
  EXPECT_EQ(meetings[1].start, utcDate(2025, 3, 5, 9, 30));
  EXPECT_EQ(meetings[1].organizerEmail, "ann@example.com");
  // The override brings its own one-minute alarm and does not inherit the series' 600.
  EXPECT_EQ(meetings[1].alertLeadSeconds, std::vector<int>{60});
}

// Empty text, a calendar that never ends, an unreadable DTSTART and bytes that are not UTF-8 each
// give an empty list.
TEST(LocalEventReader, UnreadableTextGivesNothing) {
  CalendarInfo calendar{"a/b", "B", "A", std::nullopt};
  for (const char* text : {"", "BEGIN:VCALENDAR", "BEGIN:VEVENT\nDTSTART:garbage\nEND:VEVENT\n", "\xFF\xFE"}) {
    EXPECT_TRUE(
        LocalEventReader::events(text, calendar, kOwn, utcDate(2025, 1, 1), utcDate(2026, 1, 1), Calendar::utc())
            .empty());
  }
}
