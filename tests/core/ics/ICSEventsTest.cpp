/*
 * Exercises the ICS feed reader end to end: a feed string is split into event blocks, each block
 * is parsed into a Parsed record, and ics::events expands records over a time window into sorted
 * MeetingEvents carrying the calendar's id, name and colour. The helpers wrap event text in a
 * VCALENDAR, choose the default zone for floating and all-day times, and reach the lower steps
 * directly through rawEvents, parse and occurrences. Later tests cover recurrence rules,
 * exclusions, replaced instances, window edges, the event cap and oversized or malformed feeds
 * that must stay bounded.
 */
#include "core/ics/ICSEvents.h"

#include "core/ics/CivilDate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace pondrel;
using namespace pondrel::ics;

namespace {

// An unknown zone name fails the test through EXPECT but still returns UTC, so the rest of the
// test runs and reports its own failures.
Calendar zoneNamed(const char* name) {
  auto calendar = Calendar::inZone(name);
  EXPECT_TRUE(calendar.has_value()) << name;
  return calendar.value_or(Calendar::utc());
}

// The calendar's id, name and colour reappear on every meeting read, and its id begins each
// meeting id, as in cal|uid|start.
const CalendarInfo kCalendar{"cal", "Team", "Links", "#336699"};

Date utc(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return Calendar::utc().date(y, m, d, h, mi, s); }

std::string feed(std::string_view events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + std::string(events) + "END:VCALENDAR\r\n";
}

std::vector<MeetingEvent> read(std::string_view events, Date from, Date to, const char* zone = "UTC") {
  return ics::events(feed(events), kCalendar, from, to, zoneNamed(zone));
}

std::vector<std::string> ids(const std::vector<MeetingEvent>& meetings) {
  std::vector<std::string> result;
  for (const MeetingEvent& m : meetings)
    result.push_back(m.id);
  return result;
}

// Reads the file as bytes so line endings reach the parser untouched; a missing file gives an
// empty string, which the EXPECT reports by file name.
std::string fixture(const char* name) {
  std::ifstream file(std::string(PONDREL_TEST_DATA) + "/ics/" + name, std::ios::binary);
  std::stringstream buffer;
  buffer << file.rdbuf();
  EXPECT_FALSE(buffer.str().empty()) << name;
  return buffer.str();
}

// Goes below ics::events to the parse step alone and expects the feed to hold exactly one VEVENT
// block; zone is the default for floating and date-only values.
std::optional<Parsed> parseBlock(std::string_view block, const Calendar& zone = Calendar::utc()) {
  auto blocks = rawEvents(feed(block));
  EXPECT_EQ(blocks.size(), 1u);
  if (blocks.empty())
    return std::nullopt;
  return parse(blocks.front(), zone);
}

// Left without END:VEVENT so each test can append EXDATE, VALARM or other lines before closing the
// block. Weekly from Monday 1 January 2024 at 09:00 UTC, a window from 1 to 29 January holds
// starts on the 1st, 8th, 15th and 22nd, since the 29th begins after the window's 00:00 end.
const char* kWeekly =
    "BEGIN:VEVENT\nUID:w\nSUMMARY:Weekly\nDTSTART:20240101T090000Z\nDTEND:20240101T093000Z\n"
    "RRULE:FREQ=WEEKLY\n";

}  // namespace

TEST(ICSEvents, ReadsOneMeetingWithEveryField) {
  auto meetings = read(
      "BEGIN:VEVENT\r\n"
      "UID: abc@example.org \r\n"
      "SUMMARY:  Planning\\, Q3 \\n\r\n"
      "DTSTART;TZID=Europe/Berlin:20240108T090000\r\n"
      "DTEND;TZID=Europe/Berlin:20240108T100000\r\n"
      "LOCATION:Room 1\\; east\r\n"
      "DESCRIPTION:Join: https://example.zoom.us/j/123456789\r\n"
      "URL: https://example.org/agenda \r\n"
      "ORGANIZER;CN=Ann:mailto:ann@example.org\r\n"
      "ATTENDEE:mailto:bob@example.org\r\n"
      "END:VEVENT\r\n",
      utc(2024, 1, 8), utc(2024, 1, 9));
  ASSERT_EQ(meetings.size(), 1u);
  const MeetingEvent& m = meetings[0];
  Date start = zoneNamed("Europe/Berlin").date(2024, 1, 8, 9);
  // Ids join the calendar id, the UID with its surrounding spaces trimmed, and the start in whole
  // Unix seconds; the Berlin 09:00 start is 08:00 UTC in January.
  EXPECT_EQ(m.id, "cal|abc@example.org|" + std::to_string(static_cast<long long>(start.toUnix())));
  // The escaped comma and newline are decoded and the result trimmed, which removes both the
  // padding and the trailing newline.
  EXPECT_EQ(m.title, "Planning, Q3");
  EXPECT_EQ(m.start, start);
  EXPECT_EQ(m.end, start + 3600);
  EXPECT_FALSE(m.isAllDay);
  EXPECT_EQ(m.calendarID, "cal");
  EXPECT_EQ(m.calendarName, "Team");
  EXPECT_EQ(m.calendarColorHex, "#336699");
  // The escaped semicolon becomes a plain one.
  EXPECT_EQ(m.location, "Room 1; east");
  EXPECT_EQ(m.notes, "Join: https://example.zoom.us/j/123456789");
  ASSERT_TRUE(m.url.has_value());
  EXPECT_EQ(m.url->text(), "https://example.org/agenda");
  EXPECT_EQ(m.attendeeStatus, AttendeeStatus::none);
  // One ATTENDEE is enough to mark other people present; the next test shows the flag false with
  // none.
  EXPECT_TRUE(m.hasOtherPeople);
  ASSERT_TRUE(m.joinLink.has_value());
  // The join link is found inside the description text, not in URL, which holds a different
  // address.
  EXPECT_EQ(m.joinLink->url.text(), "https://example.zoom.us/j/123456789");
  EXPECT_TRUE(m.alertLeadSeconds.empty());
  EXPECT_FALSE(m.isReminder);
  // The mailto: prefix is stripped from ORGANIZER's value.
  EXPECT_EQ(m.organizerEmail, "ann@example.org");
}

TEST(ICSEvents, BlankTextsFallBack) {
  // Whitespace-only texts, an escaped newline included, count as absent; the title then falls back
  // to a fixed placeholder, and a URL without a scheme is dropped instead of being kept as text.
  auto meetings = read(
      "BEGIN:VEVENT\nUID:x\nSUMMARY: \\n \nLOCATION: \nDESCRIPTION:\nURL:no scheme here\n"
      "ORGANIZER;EMAIL=carol@example.org:urn:uuid:1\nDTSTART:20240108T090000Z\nEND:VEVENT\n",
      utc(2024, 1, 8), utc(2024, 1, 9));
  ASSERT_EQ(meetings.size(), 1u);
  EXPECT_EQ(meetings[0].title, "Untitled meeting");
  EXPECT_FALSE(meetings[0].location.has_value());
  EXPECT_FALSE(meetings[0].notes.has_value());
  EXPECT_FALSE(meetings[0].url.has_value());
  EXPECT_FALSE(meetings[0].hasOtherPeople);
  // With an ORGANIZER value that is not a mailto address, the EMAIL parameter supplies the
  // address.
  EXPECT_EQ(meetings[0].organizerEmail, "carol@example.org");
}

TEST(ICSEvents, MadeUpUidsUseSummaryAndRawStart) {
  // Without a usable UID one is built from no-uid-, the summary, a dash and DTSTART's text as
  // written, not its parsed time; a blank UID counts as missing, and a missing summary leaves the
  // two dashes side by side.
  auto standup = parseBlock("BEGIN:VEVENT\nSUMMARY:Standup\nDTSTART:20240108T090000\nEND:VEVENT\n");
  auto untitled = parseBlock("BEGIN:VEVENT\nUID: \nDTSTART:20240108T090000\nEND:VEVENT\n");
  ASSERT_TRUE(standup && untitled);
  EXPECT_EQ(standup->uid, "no-uid-Standup-20240108T090000");
  EXPECT_EQ(untitled->uid, "no-uid--20240108T090000");
}

TEST(ICSEvents, LengthsOfEvents) {
  struct Case {
    const char* lines;
    Span expected;
  };
  // Each case ends a 09:00 start differently. Timed: an end before the start clamps to 0, DUE
  // stands in for DTEND, an unreadable DTEND is passed over and DURATION wins over DUE, P1DT1H is
  // 86,400 + 3,600 = 90,000 seconds, and a negative duration clamps to 0. Date-only: an end equal
  // to the start, a timed end, P0D or no end each give one day; 8 to 11 January gives three; P2W
  // gives fourteen; PT1H gives no days and 3,600 seconds.
  const Case cases[] = {
      {"DTSTART:20240108T090000Z\nDTEND:20240108T080000Z", Span::ofSeconds(0)},
      {"DTSTART:20240108T090000Z\nDUE:20240108T091500Z", Span::ofSeconds(900)},
      {"DTSTART:20240108T090000Z\nDTEND:junk\nDUE:20240108T091500Z\nDURATION:PT5M", Span::ofSeconds(300)},
      {"DTSTART:20240108T090000Z\nDURATION:P1DT1H", Span::ofSeconds(90000)},
      {"DTSTART:20240108T090000Z\nDURATION:-PT1H", Span::ofSeconds(0)},
      {"DTSTART;VALUE=DATE:20240108\nDTEND;VALUE=DATE:20240108", Span::ofDays(1, 0)},
      {"DTSTART;VALUE=DATE:20240108\nDTEND;VALUE=DATE:20240111", Span::ofDays(3, 0)},
      {"DTSTART;VALUE=DATE:20240108\nDTEND:20240109T120000Z", Span::ofDays(1, 0)},
      {"DTSTART;VALUE=DATE:20240108\nDURATION:PT1H", Span::ofDays(0, 3600)},
      {"DTSTART;VALUE=DATE:20240108\nDURATION:P0D", Span::ofDays(1, 0)},
      {"DTSTART;VALUE=DATE:20240108\nDURATION:P2W", Span::ofDays(14, 0)},
      {"DTSTART;VALUE=DATE:20240108", Span::ofDays(1, 0)},
  };
  for (const Case& c : cases) {
    auto parsed = parseBlock("BEGIN:VEVENT\nUID:x\n" + std::string(c.lines) + "\nEND:VEVENT\n");
    ASSERT_TRUE(parsed.has_value()) << c.lines;
    EXPECT_EQ(parsed->endSpan, c.expected) << c.lines;
  }
}

TEST(ICSEvents, AllDayEventsEndAtLocalMidnightAcrossClockChanges) {
  Calendar berlin = zoneNamed("Europe/Berlin");
  // Berlin moves its clocks forward on 31 March 2024, so the two local days from 30 March to 1
  // April span 48 - 1 = 47 hours; the end is found as local midnight, not as the start plus 48
  // hours.
  auto meetings = read("BEGIN:VEVENT\nUID:d\nDTSTART;VALUE=DATE:20240330\nDTEND;VALUE=DATE:20240401\nEND:VEVENT\n",
                       utc(2024, 3, 1), utc(2024, 5, 1), "Europe/Berlin");
  ASSERT_EQ(meetings.size(), 1u);
  EXPECT_TRUE(meetings[0].isAllDay);
  EXPECT_EQ(meetings[0].start, berlin.date(2024, 3, 30));
  EXPECT_EQ(meetings[0].end, berlin.date(2024, 4, 1));
  EXPECT_DOUBLE_EQ(meetings[0].end - meetings[0].start, 47 * 3600);
}

TEST(ICSEvents, RecordFieldsAsRead) {
  Calendar tokyo = zoneNamed("Asia/Tokyo");
  // The default zone here is Tokyo, yet every floating value below is read in Berlin, the zone
  // named by DTSTART's TZID.
  auto parsed = parseBlock(
      "BEGIN:VEVENT\nUID:r\nDTSTART;TZID=Europe/Berlin:20240108T090000\n"
      "EXDATE:20240115T090000,20240122\nEXDATE;VALUE=DATE:20240129\n"
      "RDATE:20240201T120000Z,20240101/PT1H\nRDATE;TZID=America/New_York:20240202T090000\n"
      "RRULE:FREQ=WEEKLY;COUNT=10\nRECURRENCE-ID:20240108T090000\nSTATUS: cancelled \n"
      "END:VEVENT\n",
      tokyo);
  ASSERT_TRUE(parsed.has_value());
  Calendar berlin = zoneNamed("Europe/Berlin");
  EXPECT_EQ(parsed->tz, berlin);
  // A date-time EXDATE goes to exTimes as Unix seconds; a date-only value listed among them, like
  // 20240122, lands in exDays with the VALUE=DATE one, counted by daysFromCivil.
  EXPECT_EQ(parsed->exTimes,
            (std::vector<std::int64_t>{static_cast<std::int64_t>(berlin.date(2024, 1, 15, 9).toUnix())}));
  EXPECT_EQ(parsed->exDays, (std::vector<std::int64_t>{daysFromCivil(2024, 1, 22), daysFromCivil(2024, 1, 29)}));
  // Each RDATE keeps its own zone, and the period value 20240101/PT1H does not appear in rdates.
  EXPECT_EQ(parsed->rdates,
            (std::vector<Date>{utc(2024, 2, 1, 12), zoneNamed("America/New_York").date(2024, 2, 2, 9)}));
  ASSERT_TRUE(parsed->rule.has_value());
  EXPECT_EQ(parsed->rule->count, 10);
  ASSERT_TRUE(parsed->recurrenceID.has_value());
  EXPECT_EQ(parsed->recurrenceID->date, berlin.date(2024, 1, 8, 9));
  // STATUS is matched after trimming and regardless of case.
  EXPECT_TRUE(parsed->isCancelled);

  // An event without DTSTART, or with a DTSTART not in the compact date form, is refused as a
  // whole.
  EXPECT_FALSE(parseBlock("BEGIN:VEVENT\nUID:r\nSUMMARY:no start\nEND:VEVENT\n").has_value());
  EXPECT_FALSE(parseBlock("BEGIN:VEVENT\nUID:r\nDTSTART:2024-01-08\nEND:VEVENT\n").has_value());
}

TEST(ICSEvents, UnusableRuleLeavesStartAndRdates) {
  // MONTHLY with BYDAY and BYSETPOS is not expanded, but the event still yields its DTSTART on 1
  // January and the RDATE on 10 January, both at 09:00 UTC, giving 1704099600 and 1704877200.
  auto meetings = read(
      "BEGIN:VEVENT\nUID:s\nDTSTART:20240101T090000Z\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1\n"
      "RDATE:20240110T090000Z\nEND:VEVENT\n",
      utc(2024, 1, 1), utc(2024, 6, 1));
  EXPECT_EQ(ids(meetings), (std::vector<std::string>{"cal|s|1704099600", "cal|s|1704877200"}));
}

TEST(ICSEvents, ExclusionsByInstantAndByDay) {
  Date from = utc(2024, 1, 1);
  Date to = utc(2024, 1, 29);
  // Only an exact instant removes a timed start: the matching EXDATE leaves 3 of the 4, one a
  // second later removes none, and date-only values drop the whole days of 8 and 22 January.
  EXPECT_EQ(read(std::string(kWeekly) + "EXDATE:20240115T090000Z\nEND:VEVENT\n", from, to).size(), 3u);
  EXPECT_EQ(read(std::string(kWeekly) + "EXDATE:20240115T090001Z\nEND:VEVENT\n", from, to).size(), 4u);
  EXPECT_EQ(read(std::string(kWeekly) + "EXDATE;VALUE=DATE:20240108,20240122\nEND:VEVENT\n", from, to).size(), 2u);
  // A floating EXDATE is read in the start's zone.
  std::string berlinSeries =
      "BEGIN:VEVENT\nUID:b\nDTSTART;TZID=Europe/Berlin:20240101T090000\n"
      "RRULE:FREQ=WEEKLY\nEXDATE:20240108T090000\nEND:VEVENT\n";
  // The series starts at 08:00 UTC; the EXDATE read in Berlin hits 8 January, whereas reading it
  // in the Tokyo default would give 00:00 UTC and remove nothing, leaving 4.
  EXPECT_EQ(read(berlinSeries, from, to, "Asia/Tokyo").size(), 3u);
}

TEST(ICSEvents, SeparateInstancesReplaceOccurrences) {
  Date from = utc(2024, 1, 1);
  Date to = utc(2024, 1, 29);
  std::string moved =
      "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID:20240108T090000Z\nSUMMARY:Moved\nLOCATION:Elsewhere\n"
      "DTSTART:20240108T150000Z\nDTEND:20240108T160000Z\nEND:VEVENT\n";
  // The override comes before its master in the feed and still replaces the 8 January start. Its
  // id takes the new start, 15:00 UTC or 1704726000, and its length comes from its own DTEND, one
  // hour instead of the series' 30 minutes.
  auto meetings = read(moved + kWeekly + "END:VEVENT\n", from, to);
  ASSERT_EQ(meetings.size(), 4u);
  EXPECT_EQ(meetings[1].id, "cal|w|1704726000");
  EXPECT_EQ(meetings[1].title, "Moved");
  EXPECT_EQ(meetings[1].location, "Elsewhere");
  EXPECT_EQ(meetings[1].end - meetings[1].start, 3600);

  std::string kept =
      "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID:20240108T090000Z\nSUMMARY:Same time\n"
      "DTSTART:20240108T090000Z\nEND:VEVENT\n";
  // An override at the original time keeps the original id, 09:00 UTC or 1704704400, but shows its
  // own title.
  auto sameTime = read(std::string(kWeekly) + "END:VEVENT\n" + kept, from, to);
  ASSERT_EQ(sameTime.size(), 4u);
  EXPECT_EQ(sameTime[1].id, "cal|w|1704704400");
  EXPECT_EQ(sameTime[1].title, "Same time");

  std::string cancelled =
      "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID:20240108T090000Z\nSTATUS:CANCELLED\n"
      "DTSTART:20240108T090000Z\nEND:VEVENT\n";
  // A cancelled override removes its occurrence.
  EXPECT_EQ(read(std::string(kWeekly) + "END:VEVENT\n" + cancelled, from, to).size(), 3u);

  std::string away = "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID:20240108T090000Z\nDTSTART:20240308T090000Z\nEND:VEVENT\n";
  // Moving the occurrence to March takes it out of the window, so the 8 January slot is gone and
  // nothing takes its place.
  EXPECT_EQ(read(std::string(kWeekly) + "END:VEVENT\n" + away, from, to).size(), 3u);

  std::string byDay =
      "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;VALUE=DATE:20240115\nSTATUS:CANCELLED\n"
      "DTSTART:20240115T090000Z\nEND:VEVENT\n";
  // A date-only RECURRENCE-ID matches the timed occurrence on that day.
  EXPECT_EQ(read(std::string(kWeekly) + "END:VEVENT\n" + byDay, from, to).size(), 3u);
}

TEST(ICSEvents, SameUidPlainEventsAreBothKept) {
  // Without a RECURRENCE-ID the two copies are not merged, and both carry the same id.
  std::string event = "BEGIN:VEVENT\nUID:dup\nDTSTART:20240108T090000Z\nEND:VEVENT\n";
  auto meetings = read(event + event, utc(2024, 1, 1), utc(2024, 2, 1));
  ASSERT_EQ(meetings.size(), 2u);
  EXPECT_EQ(meetings[0].id, meetings[1].id);
}

TEST(ICSEvents, ExtraDates) {
  // The window opens at 00:00 on 10 January, so that day's 09:00 DTSTART lies inside it.
  Date from = utc(2024, 1, 10);
  Date to = utc(2024, 2, 1);
  std::string base = "BEGIN:VEVENT\nUID:r\nDTSTART:20240110T090000Z\nDTEND:20240110T100000Z\n";
  // An RDATE equal to DTSTART adds no second meeting, and one before the window adds nothing.
  EXPECT_EQ(read(base + "RDATE:20240110T090000Z\nEND:VEVENT\n", from, to).size(), 1u);
  EXPECT_EQ(read(base + "RDATE:20240105T090000Z\nEND:VEVENT\n", from, to).size(), 1u);
  // The same extra date listed twice gives a single added meeting, which takes the event's
  // one-hour length from DTSTART to DTEND.
  auto added = read(base + "RDATE:20240120T090000Z,20240120T090000Z\nEND:VEVENT\n", from, to);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1].start, utc(2024, 1, 20, 9));
  EXPECT_EQ(added[1].end, utc(2024, 1, 20, 10));
}

TEST(ICSEvents, WindowEdges) {
  std::string events =
      "BEGIN:VEVENT\nUID:ended\nDTSTART:20240108T080000Z\nDTEND:20240108T090000Z\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:zero\nDTSTART:20240108T090000Z\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:running\nDTSTART:20240108T083000Z\nDTEND:20240108T091500Z\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:at-end\nDTSTART:20240108T100000Z\nEND:VEVENT\n";
  // The window runs from 09:00 to 10:00. A meeting ending exactly at 09:00 is out, a zero-length
  // one at 09:00 is in, one running across 09:00 is in, and one starting exactly at 10:00 is out;
  // results sort by start, 08:30 before 09:00.
  auto meetings = read(events, utc(2024, 1, 8, 9), utc(2024, 1, 8, 10));
  EXPECT_EQ(ids(meetings), (std::vector<std::string>{"cal|running|1704702600", "cal|zero|1704704400"}));
  // An empty or reversed window gives nothing.
  EXPECT_TRUE(read(events, utc(2024, 1, 8, 10), utc(2024, 1, 8, 10)).empty());
  EXPECT_TRUE(read(events, utc(2024, 1, 8, 11), utc(2024, 1, 8, 10)).empty());
}

TEST(ICSEvents, EqualStartsAreOrderedById) {
  std::string events =
      "BEGIN:VEVENT\nUID:b\nDTSTART:20240108T090000Z\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:a\nDTSTART:20240108T090000Z\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:c\nDTSTART:20240108T080000Z\nEND:VEVENT\n";
  // Equal starts fall back to id order, so a comes before b at 09:00 even though b is first in the
  // feed.
  EXPECT_EQ(ids(read(events, utc(2024, 1, 8), utc(2024, 1, 9))),
            (std::vector<std::string>{"cal|c|1704700800", "cal|a|1704704400", "cal|b|1704704400"}));
}

TEST(ICSEvents, CountedSeriesAlsoListsAnUnselectedStart) {
  // DTSTART is a Monday, not a Tuesday, yet it is listed along with the two counted Tuesdays,
  // making three.
  auto meetings =
      read("BEGIN:VEVENT\nUID:c\nDTSTART:20240101T090000Z\nRRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=2\nEND:VEVENT\n",
           utc(2024, 1, 1), utc(2024, 3, 1));
  EXPECT_EQ(meetings.size(), 3u);
}

TEST(ICSEvents, DefaultZoneMovesOnlyFloatingAndAllDayEvents) {
  std::string events =
      "BEGIN:VEVENT\nUID:fixed\nDTSTART:20240108T090000Z\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:zoned\nDTSTART;TZID=Europe/Berlin:20240108T090000\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:floating\nDTSTART:20240108T090000\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:day\nDTSTART;VALUE=DATE:20240108\nEND:VEVENT\n";
  // Tokyo is nine hours ahead of UTC in January, so a floating 09:00 or a local midnight read
  // there falls nine hours earlier than the same text read in UTC; Z and TZID times do not move.
  auto inUTC = read(events, utc(2024, 1, 6), utc(2024, 1, 10), "UTC");
  auto inTokyo = read(events, utc(2024, 1, 6), utc(2024, 1, 10), "Asia/Tokyo");
  ASSERT_EQ(inUTC.size(), 4u);
  ASSERT_EQ(inTokyo.size(), 4u);
  // Finds a meeting by the uid between the pipes of its id, and returns an empty Date when none
  // matches, which the size asserts above rule out.
  auto startOf = [](const std::vector<MeetingEvent>& list, std::string_view uid) {
    for (const MeetingEvent& m : list) {
      if (m.id.find("|" + std::string(uid) + "|") != std::string::npos)
        return m.start;
    }
    return Date{};
  };
  EXPECT_EQ(startOf(inUTC, "fixed"), startOf(inTokyo, "fixed"));
  EXPECT_EQ(startOf(inUTC, "zoned"), startOf(inTokyo, "zoned"));
  EXPECT_DOUBLE_EQ(startOf(inUTC, "floating") - startOf(inTokyo, "floating"), 9 * 3600);
  EXPECT_DOUBLE_EQ(startOf(inUTC, "day") - startOf(inTokyo, "day"), 9 * 3600);
}

TEST(ICSEvents, CapStopsAtTwentyThousandMeetings) {
  // Ids sort late before many before s at the shared start, yet late is missing: the cap counts
  // meetings in feed order, so s, kept though no series has its uid, and 19,999 daily starts of
  // many fill kMaxEvents before late is read. The last daily start is therefore day 19,998 after 1
  // January 2024.
  std::string before = "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20000101T000000Z\nDTSTART:20240101T000000Z\nEND:VEVENT\n";
  std::string series = "BEGIN:VEVENT\nUID:many\nDTSTART:20240101T000000Z\nRRULE:FREQ=DAILY\nEND:VEVENT\n";
  std::string after = "BEGIN:VEVENT\nUID:late\nDTSTART:20240101T000000Z\nEND:VEVENT\n";
  auto meetings = read(before + series + after, utc(2024, 1, 1), utc(2100, 1, 1));
  ASSERT_EQ(meetings.size(), kMaxEvents);
  EXPECT_EQ(meetings.front().id, "cal|many|1704067200");
  EXPECT_EQ(meetings[1].id, "cal|s|1704067200");
  EXPECT_EQ(meetings.back().start, utc(2024, 1, 1) + 19998.0 * 86400);
}

TEST(ICSEvents, OccurrencesExposeRecordsAndTheirProperties) {
  // The second event lies in 2030, outside the window, so only one record comes back.
  auto records =
      occurrences(feed(std::string(kWeekly) + "BEGIN:VALARM\nTRIGGER:-PT10M\nEND:VALARM\nEND:VEVENT\n"
                                              "BEGIN:VEVENT\nUID:outside\nDTSTART:20300101T000000Z\nEND:VEVENT\n"),
                  utc(2024, 1, 1), utc(2024, 1, 15), Calendar::utc());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].record.uid, "w");
  // The five are UID, SUMMARY, DTSTART, DTEND and RRULE; the VALARM's TRIGGER is not in the
  // event's list.
  EXPECT_EQ(records[0].properties.size(), 5u);
  EXPECT_EQ(records[0].properties[4].name, "RRULE");
  // The window from 1 to 15 January holds the 1st and the 8th, each with its 30-minute end.
  EXPECT_EQ(records[0].occurrences, (std::vector<Occurrence>{{utc(2024, 1, 1, 9), utc(2024, 1, 1, 9, 30)},
                                                             {utc(2024, 1, 8, 9), utc(2024, 1, 8, 9, 30)}}));
}

TEST(ICSEvents, BadInputGivesNothing) {
  Date from = utc(2024, 1, 1);
  Date to = utc(2025, 1, 1);
  // A fixed sequence of 4096 arbitrary bytes, not calendar text.
  std::string junk;
  for (int i = 0; i < 4096; ++i)
    junk += static_cast<char>((i * 7919 + 13) % 256);
  // Besides empty text and junk: an event never closed, an event closed only by END:VCALENDAR,
  // month 13, minute 60, all-nines digits and an all-zero date; each must yield no meetings.
  const std::string inputs[] = {
      "",
      junk,
      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nDTSTART:20240108T090000Z\n",
      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nDTSTART:20240108T090000Z\nEND:VCALENDAR\n",
      feed("BEGIN:VEVENT\nUID:x\nDTSTART:20241308T090000Z\nEND:VEVENT\n"),
      feed("BEGIN:VEVENT\nUID:x\nDTSTART:20240108T096000Z\nEND:VEVENT\n"),
      feed("BEGIN:VEVENT\nUID:x\nDTSTART:99999999T999999Z\nEND:VEVENT\n"),
      feed("BEGIN:VEVENT\nUID:x\nDTSTART;VALUE=DATE:00000000\nEND:VEVENT\n"),
  };
  for (const std::string& input : inputs)
    EXPECT_TRUE(ics::events(input, kCalendar, from, to, Calendar::utc()).empty());
}

TEST(ICSEvents, ExtremeYearsStayInTheirPlace) {
  // far starts in the last second of year 9999 and must not wrap round into the 2024 window; early
  // starts in year 0 and must land exactly on 1 January 2024 at 00:00 UTC, which is 1704067200.
  auto meetings = read(
      "BEGIN:VEVENT\nUID:far\nDTSTART:99991231T235959Z\nRRULE:FREQ=YEARLY\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:early\nDTSTART:00000101T000000Z\nRRULE:FREQ=YEARLY;UNTIL=99991231T235959Z\n"
      "END:VEVENT\n",
      utc(2024, 1, 1), utc(2025, 1, 1));
  EXPECT_EQ(ids(meetings), (std::vector<std::string>{"cal|early|1704067200"}));
}

TEST(ICSEventsHostile, CountedSeriesFromAncientStartsShareOneBudget) {
  // Each of these walks 200,000 periods; together they would walk billions. The feed's budget
  // ends the expansion and keeps what was found: the plain events after them still appear,
  // the series after them give their first start only.
  std::string events;
  for (int i = 0; i < 40; ++i)
    events += "BEGIN:VEVENT\nUID:old" + std::to_string(i) +
              "\nDTSTART:10000101T090000Z\nRRULE:FREQ=DAILY;COUNT=199999\nEND:VEVENT\n";
  events +=
      "BEGIN:VEVENT\nUID:late-series\nDTSTART:20240610T090000Z\nRRULE:FREQ=DAILY\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:late-single\nDTSTART:20240611T090000Z\nEND:VEVENT\n";
  // In the two-day window the unbounded daily series would start on both 10 and 11 June, yet only
  // its first start appears, while the single event on 11 June still does.
  auto meetings = read(events, utc(2024, 6, 10), utc(2024, 6, 12));
  EXPECT_EQ(ids(meetings), (std::vector<std::string>{"cal|late-series|1718010000", "cal|late-single|1718096400"}));
}

TEST(ICSEventsHostile, FixturesStayBounded) {
  struct Case {
    const char* file;
    std::size_t expected;
  };
  // huge-count: counts near the integer limit from the year 1000 (the monthly and yearly ones
  // reach 2024 within their period cap); tiny-interval: series over centuries and an interval
  // whose next period cannot be represented; bad-dates: values the reader must refuse, and one
  // event whose every other property is broken.
  const Case cases[] = {{"huge-count.ics", 3}, {"tiny-interval.ics", 4}, {"bad-dates.ics", 1}};
  for (const Case& c : cases) {
    // Each fixture is read over the single day of 1 January 2024 in UTC and must finish with
    // exactly the expected count.
    auto meetings = ics::events(fixture(c.file), kCalendar, utc(2024, 1, 1), utc(2024, 1, 2), Calendar::utc());
    EXPECT_EQ(meetings.size(), c.expected) << c.file;
  }
}

TEST(ICSEventsHostile, DeeplyFoldedLinesAreJoinedOnce) {
  std::string text = "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:fold\nDTSTART:20240101T090000Z\nDESCRIPTION:";
  // Each continuation line is a newline, one space and x; unfolding drops the newline and the
  // space, so the description becomes 200,000 x's in a row and the SUMMARY after it is still
  // found.
  for (int i = 0; i < 200000; ++i)
    text += "\n x";
  text += "\nSUMMARY:Deep\nEND:VEVENT\nEND:VCALENDAR\n";
  auto meetings = ics::events(text, kCalendar, utc(2024, 1, 1), utc(2024, 1, 2), Calendar::utc());
  ASSERT_EQ(meetings.size(), 1u);
  EXPECT_EQ(meetings[0].title, "Deep");
  EXPECT_EQ(meetings[0].notes, std::string(200000, 'x'));
}

// The shared fields of a meeting are read again from the event's lines when a window needs
// them; they must be what a read that keeps every property finds, whatever is folded or
// nested where.
TEST(ICSEvents, TextsReadAgainMatchThoseOfTheFirstRead) {
  const std::string text = feed(
      "BEGIN:VEVENT\r\nSUMMARY:Folded fir\r\n st\r\nDTSTART:20240101T100000Z\r\n"
      "DESCRIPTION:Agenda\\, items\r\nUID:first-line-folded\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:middle\r\nDTSTART:20240101T110000Z\r\n"
      "BEGIN:VALARM\r\nSUMMARY:Alarm\r\nDESCRIPTION:Alarm text\r\nEND:VALARM\r\n"
      "SUMMARY:Middle fol\r\n ded\r\nLOCATION:Room 1\r\nLOCATION:Room 2\r\n"
      "ORGANIZER;EMAIL=boss@example.org:urn:x\r\nDTEND:20240101T113000Z\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:last-line-folded\r\nDTSTART:20240101T120000Z\r\n"
      "URL:https://example.org/a\r\nSUMMARY:Last fol\r\n ded\r\nEND:VEVENT\r\n");
  const Date from = utc(2024, 1, 1);
  const Date to = utc(2024, 1, 2);
  // events and occurrences read the same text over the same window, and each meeting's texts must
  // equal those of the record at the same index.
  std::vector<MeetingEvent> meetings = ics::events(text, kCalendar, from, to, Calendar::utc());
  std::vector<RecordOccurrences> records = ics::occurrences(text, from, to, Calendar::utc());
  ASSERT_EQ(meetings.size(), 3u);
  ASSERT_EQ(records.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Parsed& kept = records[i].record;
    EXPECT_EQ(meetings[i].title, kept.summary.value_or("")) << i;
    EXPECT_EQ(meetings[i].notes, kept.notes) << i;
    EXPECT_EQ(meetings[i].location, kept.location) << i;
    EXPECT_EQ(meetings[i].url, kept.url) << i;
    EXPECT_EQ(meetings[i].organizerEmail, kept.organizerEmail) << i;
  }
  // The first event's SUMMARY is folded, its UID comes last, and the escaped comma in its
  // description is decoded.
  EXPECT_EQ(meetings[0].title, "Folded first");
  EXPECT_EQ(meetings[0].notes, "Agenda, items");
  EXPECT_EQ(meetings[1].title, "Middle folded");
  // Neither the alarm's DESCRIPTION nor its SUMMARY is taken for the event, and the first of the
  // two LOCATION lines wins.
  EXPECT_EQ(meetings[1].notes, std::nullopt);
  EXPECT_EQ(meetings[1].location, "Room 1");
  EXPECT_EQ(meetings[1].organizerEmail, "boss@example.org");
  EXPECT_EQ(meetings[2].title, "Last folded");
  ASSERT_TRUE(meetings[2].url.has_value());

  std::vector<MeetingEvent> streamed;
  // The callback form must deliver the same meetings, in the same order, as the returned list.
  ics::eachEvent(text, kCalendar, from, to, Calendar::utc(), [&](const MeetingEvent& m) { streamed.push_back(m); });
  EXPECT_EQ(streamed, meetings);
}
