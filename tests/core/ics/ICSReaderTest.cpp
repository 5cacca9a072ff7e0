/*
 * Tests the reading layer under the feed: unfolding raw text into logical lines, splitting a line
 * into name, parameters and value, unescaping text, picking top-level events and the calendar
 * name, parsing date, date-time and duration values, resolving zone names and converting civil
 * dates to day numbers. Each piece is called directly with small inputs. Several tests place line
 * ends, quotes, semicolons and colons at every offset around where a many-bytes-at-a-time search
 * splits its input, so a change to that search shows up here.
 */
#include "core/ics/ICSEvents.h"

#include "core/ics/CivilDate.h"
#include "core/ics/ContentLines.h"
#include "core/ics/Duration.h"
#include "core/ics/ICSText.h"
#include "core/ics/TimeZoneID.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::ics;

namespace {

// Records a failure if the zone is unknown and falls back to UTC so the test can go on.
Calendar zoneNamed(const char* name) {
  auto calendar = Calendar::inZone(name);
  EXPECT_TRUE(calendar.has_value()) << name;
  return calendar.value_or(Calendar::utc());
}

// Records a failure if the line is refused and returns an empty Property so later checks still
// run.
Property property(std::string_view line) {
  auto parsed = Property::parse(line);
  EXPECT_TRUE(parsed.has_value()) << line;
  return parsed.value_or(Property{});
}

}  // namespace

TEST(ICSUnfold, JoinsFoldsAcrossMixedLineEndsAndDropsTheByteOrderMark) {
  // The text mixes CRLF, lone CR, LF and LF-CR ends; lines starting with a space or tab continue
  // the previous one, the blank line between them is dropped without ending the fold, and the last
  // line is kept without any line end.
  std::string text =
      "\xEF\xBB\xBF"
      "BEGIN:VCALENDAR\r\n"
      "DESCRIPTION:one\r\n"
      " two\r"
      "\n"
      "\ttwo-and-a-half\n"
      "\r\n"
      " three\r"
      "SUMMARY:x";
  EXPECT_EQ(unfold(text),
            (std::vector<std::string>{"BEGIN:VCALENDAR", "DESCRIPTION:onetwotwo-and-a-halfthree", "SUMMARY:x"}));
}

TEST(ICSUnfold, FindsEveryKindOfLineEndAtAnyPlaceInALongLine) {
  // Lines are searched many bytes at a time; ends are put before, inside and after a block.
  for (const char* end : {"\r\n", "\n", "\r", "\n\r", "\r\r\n"}) {
    // The first line grows from 3 to 42 bytes while the second shrinks from 42 to 3, keeping their
    // sum at 45, so each end kind lands at every offset of that stretch; ends such as \r\r\n that
    // make blank lines must still not break the fold before " folded".
    for (std::size_t length = 1; length <= 40; ++length) {
      std::string first = "X:" + std::string(length, 'a');
      std::string second = "Y:" + std::string(41 - length, 'b');
      std::string text = first + end + second + end + " folded" + end + "Z:" + std::string(length, 'c');
      EXPECT_EQ(unfold(text), (std::vector<std::string>{first, second + "folded", "Z:" + std::string(length, 'c')}))
          << "line end " << testing::PrintToString(std::string(end)) << ", length " << length;
    }
  }
}

TEST(ICSUnfold, ContinuationAtTheTopStaysALineOfItsOwn) {
  // A continuation with no line before it keeps its leading space and starts a line of its own;
  // text made only of line ends gives no lines.
  EXPECT_EQ(unfold(" first\n second\nNEXT:1"), (std::vector<std::string>{" firstsecond", "NEXT:1"}));
  EXPECT_TRUE(unfold("").empty());
  EXPECT_TRUE(unfold("\r\n\n\r").empty());
}

TEST(ICSProperty, ReadsNameParametersAndValue) {
  // The name is upper-cased and so are parameter names; the later TZID wins; quotes are stripped
  // and blanks outside them dropped; a parameter with no '=' is not stored; the colon inside
  // quotes does not end the head.
  Property p = property("dtstart;TZID=\"Europe/Berlin\";x-a= \"a:b;c\" ;Flag;TZID=\"Europe/Paris\":20240108T090000");
  EXPECT_EQ(p.name, "DTSTART");
  EXPECT_EQ(p.params.at("TZID"), "Europe/Paris");
  EXPECT_EQ(p.params.at("X-A"), "a:b;c");
  EXPECT_EQ(p.params.count("FLAG"), 0u);
  EXPECT_EQ(p.value, "20240108T090000");

  // A group prefix up to the dot is dropped from the name, while the value is kept as written,
  // with its colons, semicolons, quotes, escapes and trailing space.
  Property grouped = property("item1.summary:a:b;\"c\\,\" ");
  EXPECT_EQ(grouped.name, "SUMMARY");
  EXPECT_EQ(grouped.value, "a:b;\"c\\,\" ");
}

TEST(ICSProperty, FindsTheColonAndParametersPastQuotesInLongHeads) {
  // Heads are searched many bytes at a time; quotes, semicolons and colons are put on both
  // sides of a block's end.
  struct Case {
    std::string_view line, name, value, param, paramValue;
  };
  // Cases cover a long name with no parameters, a quoted value holding colon and semicolon, a long
  // quoted zone, a long group prefix, a value with its own semicolon and quotes, and a long
  // parameter name before a quoted one.
  const Case cases[] = {
      {"X-A-VERY-LONG-PROPERTY-NAME:v:w", "X-A-VERY-LONG-PROPERTY-NAME", "v:w", "", ""},
      {"ORGANIZER;CN=\"Doe: Jane; Ltd\";EMAIL=j@example.org:mailto:j@example.org", "ORGANIZER", "mailto:j@example.org",
       "CN", "Doe: Jane; Ltd"},
      {"DTSTART;TZID=\"America/Argentina/Buenos_Aires\":20250101T090000", "DTSTART", "20250101T090000", "TZID",
       "America/Argentina/Buenos_Aires"},
      {"item12345678901.SUMMARY;X-P=\"a:b\":c", "SUMMARY", "c", "X-P", "a:b"},
      {"DESCRIPTION;LANGUAGE=en;X-LONG-PARAMETER=\"x:y\";X-B=1:text; with \"quotes\"", "DESCRIPTION",
       "text; with \"quotes\"", "X-B", "1"},
      {"LOCATION;X-AAAAAAAAAAAAAAAAAAAAA=1;ALTREP=\"http://x\":Room", "LOCATION", "Room", "ALTREP", "http://x"},
  };
  for (const Case& c : cases) {
    std::optional<PropertyView> view = parseLine(c.line);
    ASSERT_TRUE(view.has_value()) << c.line;
    EXPECT_EQ(view->name, c.name) << c.line;
    EXPECT_EQ(view->value, c.value) << c.line;
    if (!c.param.empty()) {
      EXPECT_EQ(view->param(c.param), std::optional<std::string_view>(c.paramValue)) << c.line;
    }
    // TZIDX must not match TZID, so a lookup compares whole names, not prefixes.
    EXPECT_EQ(view->param("TZIDX"), std::nullopt) << c.line;
  }
  // An unclosed quote leaves no colon outside quotes, so the line is refused.
  EXPECT_FALSE(parseLine("X-NAME-LONGER-THAN-SIXTEEN;P=\"unclosed: quote").has_value());
  EXPECT_EQ(parseLine("SUMMARY :x")->param("X"), std::nullopt);
}

TEST(ICSProperty, LooksUpTwoParametersInOnePass) {
  // params fills both outputs from one scan; names match without regard to case and the later one
  // wins, so TZID replaces TzId and VALUE replaces value.
  std::optional<std::string_view> tzid, type;
  parseLine("EXDATE;value=DATE-TIME;TzId=\"Europe/Paris\";VALUE=DATE;TZID=Europe/Berlin:20250101")
      ->params("TZID", tzid, "VALUE", type);
  EXPECT_EQ(tzid, std::optional<std::string_view>("Europe/Berlin"));
  EXPECT_EQ(type, std::optional<std::string_view>("DATE"));
  // Each call clears both outputs, so values set by the previous call come back as nullopt when
  // the parameters are absent.
  parseLine("EXDATE:20250101")->params("TZID", tzid, "VALUE", type);
  EXPECT_EQ(tzid, std::nullopt);
  EXPECT_EQ(type, std::nullopt);
  parseLine("EXDATE;X=1:20250101")->params("TZID", tzid, "VALUE", type);
  EXPECT_EQ(tzid, std::nullopt);
}

TEST(ICSProperty, RefusesLinesWithoutNameOrColon) {
  // Refused: an empty line, an empty name, no colon, a colon only inside quotes, a group with
  // nothing after the dot, and a name made of blanks.
  for (std::string_view line : {"", ":value", "NO COLON HERE", "X;A=\"b:c\"", "item1.:x", " \t:x"})
    EXPECT_FALSE(Property::parse(line).has_value()) << line;
}

TEST(ICSProperty, SplitKeepsQuotesAndTheLastPiece) {
  // Splitting skips separators inside quotes and keeps the trailing empty piece; empty input gives
  // one empty piece.
  EXPECT_EQ(Property::split("A;B=\"x;y\";", ';'), (std::vector<std::string>{"A", "B=\"x;y\"", ""}));
  EXPECT_EQ(Property::split("", ';'), (std::vector<std::string>{""}));
}

TEST(ICSUnescape, ResolvesEscapes) {
  // Both \n and \N give a newline, an unknown escape like \x drops only the backslash, and a lone
  // trailing backslash is kept.
  EXPECT_EQ(unescape("a\\,b\\;c\\\\d\\ne\\Nf\\xg\\"), "a,b;c\\d\ne\nfxg\\");
  EXPECT_EQ(unescape("plain"), "plain");
}

TEST(ICSRawEvents, ReadsTopLevelEventsOnly) {
  // Skipped: the timezone block, the alarm with its nested event, and the VTODO; the stray
  // END:VTODO inside the first event does not close it; BEGIN/END values match any case and ignore
  // blanks; " END" folds into SUMMARY:B to give BEND; the last event has no END:VEVENT and is
  // dropped.
  std::string text =
      "BEGIN:VCALENDAR\n"
      "X-WR-CALNAME:Team\n"
      "BEGIN:VTIMEZONE\nTZID:X\nEND:VTIMEZONE\n"
      "BEGIN:VEVENT\nSUMMARY:A\n"
      "BEGIN:VALARM\nTRIGGER:-PT5M\nDESCRIPTION:alarm\nBEGIN:VEVENT\nEND:VEVENT\nEND:VALARM\n"
      "END:VTODO\n"
      "LOCATION:Room\nEND:VEVENT\n"
      "BEGIN:VTODO\nSUMMARY:todo\nEND:VTODO\n"
      "BEGIN:vevent\nSUMMARY:B\n END\nEND: vevent \n"
      "BEGIN:VEVENT\nSUMMARY:unterminated\nEND:VCALENDAR\n";
  auto events = rawEvents(text);
  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events[0].size(), 2u);
  EXPECT_EQ(events[0][0].value, "A");
  EXPECT_EQ(events[0][1].name, "LOCATION");
  ASSERT_EQ(events[1].size(), 1u);
  EXPECT_EQ(events[1][0].value, "BEND");
}

TEST(ICSCalendarName, TakesTheFirstNonBlankName) {
  // The first name unescapes to blanks only and is skipped; the lower-case property counts, with
  // its escaped comma resolved and outer spaces trimmed.
  EXPECT_EQ(calendarName("BEGIN:VCALENDAR\nX-WR-CALNAME: \\n \nx-wr-calname: Team\\, Berlin \nEND:VCALENDAR"),
            "Team, Berlin");
  EXPECT_FALSE(calendarName("BEGIN:VCALENDAR\nEND:VCALENDAR").has_value());
  EXPECT_FALSE(calendarName("").has_value());
}

TEST(ICSComponents, ReadsDatesAndDateTimes) {
  struct Case {
    std::string_view text;
    std::optional<Parts> expected;
  };
  // Parts holds year, month, day, hour, minute, second, is-date and is-UTC. Hour 24 and second 60
  // are clamped to 23 and 59, but minute 60 and hour 25 fail; 31 February is kept, while day 0 and
  // month 13 fail; lower-case t and z pass; separators, short times, offsets and non-ASCII digits
  // fail.
  const Case cases[] = {
      {"20240108", Parts{2024, 1, 8, 0, 0, 0, true, false}},
      {"20240108T090000", Parts{2024, 1, 8, 9, 0, 0, false, false}},
      {"20240108t090000z", Parts{2024, 1, 8, 9, 0, 0, false, true}},
      {"20240108T240060", Parts{2024, 1, 8, 23, 0, 59, false, false}},
      {"20240231", Parts{2024, 2, 31, 0, 0, 0, true, false}},
      {"20240108T086000", std::nullopt},
      {"20240108T250000", std::nullopt},
      {"20241308", std::nullopt},
      {"20240100", std::nullopt},
      {"2024-01-08", std::nullopt},
      {"20240108T0900", std::nullopt},
      {"20240108T090000+0100", std::nullopt},
      {"20240108X090000", std::nullopt},
      {"2024010", std::nullopt},
      {"２０２４0108", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(components(c.text), c.expected) << c.text;
}

TEST(ICSTimeValues, ReadsZonesDatesAndLists) {
  Calendar tokyo = zoneNamed("Asia/Tokyo");
  Calendar berlin = zoneNamed("Europe/Berlin");
  // Blank, period and invalid items are dropped, leaving three. The bare date is midnight in the
  // fallback zone with its day number set, not in the TZID zone; the Z item is in UTC.
  auto values = timeValues(
      property("EXDATE;TZID=Europe/Berlin:20240108T090000, ,20240115T090000Z,20240101/PT1H,bad,20240120"), tokyo);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].date, berlin.date(2024, 1, 8, 9));
  EXPECT_EQ(values[0].tz, berlin);
  EXPECT_FALSE(values[0].isDate);
  EXPECT_EQ(values[1].date, Calendar::utc().date(2024, 1, 15, 9));
  EXPECT_EQ(values[1].tz.zoneName(), "UTC");
  EXPECT_TRUE(values[2].isDate);
  EXPECT_EQ(values[2].date, tokyo.date(2024, 1, 20));
  EXPECT_EQ(values[2].day, daysFromCivil(2024, 1, 20));
  EXPECT_EQ(values[2].tz, tokyo);

  // VALUE=date in any case makes a date even with a time part, and that date uses the fallback
  // zone, not TZID.
  auto dated = timeValues(property("DTSTART;VALUE=date;TZID=Europe/Berlin:20240108T090000"), tokyo);
  ASSERT_EQ(dated.size(), 1u);
  EXPECT_TRUE(dated[0].isDate);
  EXPECT_EQ(dated[0].date, tokyo.date(2024, 1, 8));

  // An unknown TZID falls back to the passed zone, so 09:00 is read as Tokyo time.
  auto floating = timeValues(property("DTSTART;TZID=Nowhere/Unknown:20240108T090000"), tokyo);
  ASSERT_EQ(floating.size(), 1u);
  EXPECT_EQ(floating[0].date, tokyo.date(2024, 1, 8, 9));
}

TEST(ICSTimeValues, LocalTimesInClockChangesFollowTheCalendar) {
  Calendar newYork = zoneNamed("America/New_York");
  // 02:30 does not exist on 10 March 2024 and moves forward by the gap; 01:30 on
  // 3 November 2024 exists twice and takes the earlier instant.
  auto gap = timeValues(property("DTSTART;TZID=America/New_York:20240310T023000"), Calendar::utc());
  auto overlap = timeValues(property("DTSTART;TZID=America/New_York:20241103T013000"), Calendar::utc());
  ASSERT_EQ(gap.size(), 1u);
  ASSERT_EQ(overlap.size(), 1u);
  // 02:30 moves to 03:30 EDT, which is 07:30 UTC; the earlier 01:30 is still EDT (UTC−4), which is
  // 05:30 UTC.
  EXPECT_EQ(gap[0].date, Calendar::utc().date(2024, 3, 10, 7, 30));
  EXPECT_EQ(overlap[0].date, Calendar::utc().date(2024, 11, 3, 5, 30));
  (void)newYork;
}

TEST(ICSDuration, ReadsTheTable) {
  struct Case {
    std::string_view text;
    std::optional<Duration> expected;
  };
  // A Duration is days plus seconds, with a week as 7 days. A leading + passes, a leading - fails;
  // repeated units add (PT1H1H is 7200); case and outer blanks do not matter; over 999999 days
  // fails, as do years, days after T, hours before T, a missing P or unit, and empty text.
  const Case cases[] = {
      {"PT1H30M", Duration{0, 5400}},
      {"P1W2D", Duration{9, 0}},
      {"P1DT12H", Duration{1, 43200}},
      {"+P2D", Duration{2, 0}},
      {" pt15m\t", Duration{0, 900}},
      {"PT1H1H", Duration{0, 7200}},
      {"P1T2H", Duration{0, 43200}},
      {"P999999D", Duration{999999, 0}},
      {"PT0S", Duration{0, 0}},
      {"-PT15M", std::nullopt},
      {"P", std::nullopt},
      {"PT", std::nullopt},
      {"P5", std::nullopt},
      {"P1Y", std::nullopt},
      {"PT1D", std::nullopt},
      {"P1H", std::nullopt},
      {"P1000000D", std::nullopt},
      {"P99999999999999999999999D", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"1D", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(duration(c.text), c.expected) << c.text;
}

TEST(ICSZone, ResolvesNamesInOrder) {
  Calendar fallback = zoneNamed("Asia/Tokyo");
  struct Case {
    std::optional<std::string> name;
    std::string expected;
  };
  // Absent or blank names use the fallback; IANA names are trimmed; Windows names match in any
  // case, parentheses included; of the two slash-prefixed paths only the first resolves; a lone
  // segment, an unknown zone and a quoted name all fall back.
  const Case cases[] = {
      {std::nullopt, "Asia/Tokyo"},
      {" \t", "Asia/Tokyo"},
      {" Europe/Berlin ", "Europe/Berlin"},
      {"Eastern Standard Time", "America/New_York"},
      {"W. EUROPE STANDARD TIME", "Europe/Berlin"},
      {"central standard time (mexico)", "America/Mexico_City"},
      {"UTC", "UTC"},
      {"/example.org/2024a/America/New_York", "America/New_York"},
      {"/vendor/America/Argentina/Buenos_Aires", "Asia/Tokyo"},
      {"/Berlin", "Asia/Tokyo"},
      {"Mars/Olympus_Mons", "Asia/Tokyo"},
      {"\"Europe/Berlin\"", "Asia/Tokyo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zone(c.name, fallback).zoneName(), c.expected) << c.name.value_or("(none)");
}

TEST(ICSZone, WindowsTableNamesKnownZones) {
  // All nineteen entries must name zones the Calendar knows and must resolve through zone() to
  // exactly that zone.
  EXPECT_EQ(windowsZones().size(), 19u);
  for (const auto& [windows, iana] : windowsZones()) {
    EXPECT_TRUE(Calendar::inZone(iana).has_value()) << iana;
    EXPECT_EQ(zone(windows, Calendar::utc()).zoneName(), iana) << windows;
  }
}

TEST(ICSDayNumbers, ConvertBothWays) {
  struct Case {
    std::int64_t y, m, d, n;
  };
  // n counts days from 1 January 1970, so the day before is -1; day 31 of February rolls over
  // (19784 is 2 March, two past 29 February at 19782), so only valid dates are converted back.
  const Case cases[] = {{1970, 1, 1, 0},      {1969, 12, 31, -1},    {2000, 3, 1, 11017},
                        {2024, 2, 29, 19782}, {2024, 2, 31, 19784},  {1600, 1, 1, -135140},
                        {0, 3, 1, -719468},   {-1, 12, 31, -719529}, {9999, 12, 31, 2932896}};
  for (const Case& c : cases) {
    EXPECT_EQ(daysFromCivil(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
    if (c.d <= 29 || c.m != 2) {
      EXPECT_EQ(civilFromDays(c.n), (CivilDate{c.y, static_cast<int>(c.m), static_cast<int>(c.d)})) << c.n;
    }
  }
  // Round-trips every 997th day across roughly 2190 years each side of 1970.
  for (std::int64_t n = -800000; n < 800000; n += 997)
    EXPECT_EQ(daysFromCivil(civilFromDays(n).y, civilFromDays(n).m, civilFromDays(n).d), n);
}

TEST(ICSDayNumbers, LocalDayIsTheDateInTheZone) {
  // 23:30 UTC on 8 January is 08:30 on the 9th in Tokyo (UTC+9) and 18:30 on the 8th in New York
  // (UTC−5).
  Date instant = Calendar::utc().date(2024, 1, 8, 23, 30);
  EXPECT_EQ(localDay(instant, Calendar::utc()), daysFromCivil(2024, 1, 8));
  EXPECT_EQ(localDay(instant, zoneNamed("Asia/Tokyo")), daysFromCivil(2024, 1, 9));
  EXPECT_EQ(localDay(instant, zoneNamed("America/New_York")), daysFromCivil(2024, 1, 8));
}
