/*
 * Tests recurrence rules. Rule::parse reads an RRULE value, taking two zones, the first of which
 * decides where a date-only UNTIL ends. generate expands a parsed rule from a start instant over a
 * window and a margin, and may return starts before the window, which callers filter. The expand
 * helper ties the two together for the table cases and prints each start as local wall time, so
 * expectations read as calendar dates. Later tests cover COUNT before the window, skipping ahead
 * for old series, and the caps that keep extreme rules bounded.
 */
#include "core/ics/Rule.h"

#include "core/ics/CivilDate.h"
#include "core/ics/ICSEvents.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace pondrel;
using namespace pondrel::ics;

namespace {

Calendar zoneNamed(const char* name) {
  auto calendar = Calendar::inZone(name);
  EXPECT_TRUE(calendar.has_value()) << name;
  return calendar.value_or(Calendar::utc());
}

// Prints an instant as wall time "YYYY-MM-DD HH:MM" in the zone; the 32-byte buffer is well over
// the 16 bytes four-digit years need.
std::string local(Date date, const Calendar& zone) {
  LocalDateTime t = zone.components(date);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

// Year, month and day of the window's ends, turned by expand into local midnights in the rule's
// zone.
struct Window {
  int fromY, fromM, fromD, toY, toM, toD;
};

/// The starts in [from, to) of a rule for an event at `startText` (local "YYYYMMDDTHHMMSS")
/// in `zoneName`, written as local times.
std::vector<std::string> expand(std::string_view rule, std::string_view startText, Window window,
                                const char* zoneName = "Europe/Berlin", bool allDay = false) {
  Calendar zone = zoneNamed(zoneName);
  auto parsed = Rule::parse(rule, zone, zone);
  EXPECT_TRUE(parsed.has_value()) << rule;
  if (!parsed)
    return {};
  // DTSTART has no TZID, so timeValues reads it as floating time in zone; rule, start and window
  // all share that zone.
  Property dtstart{"DTSTART", {}, std::string(startText)};
  auto start = timeValues(dtstart, zone);
  EXPECT_EQ(start.size(), 1u);
  Date from = zone.date(window.fromY, window.fromM, window.fromD);
  Date to = zone.date(window.toY, window.toM, window.toD);
  std::vector<std::string> result;
  // The margin is one hour, or a day plus an hour for all-day series; generate can hand back
  // starts before from, so only those at or after it are kept.
  for (Date date : generate(*parsed, start.at(0).date, allDay, zone, from, to, allDay ? 86400 + 3600 : 3600)) {
    if (date >= from)
      result.push_back(local(date, zone));
  }
  return result;
}

}  // namespace

TEST(ICSRuleParse, ReadsParts) {
  Calendar berlin = zoneNamed("Europe/Berlin");
  // Parts are trimmed and read in any case; empty parts, X- names and a part with no '=' are
  // skipped. Bad list items are dropped while good ones remain (0MO, 54MO, XX, M; 0, 32, x; 13);
  // BYMONTH is sorted and deduplicated while BYDAY keeps input order; COUNT accepts a '+'; WKST=su
  // is 0.
  auto rule = Rule::parse(
      " freq = weekly ;;INTERVAL=3;COUNT=+4;BYDAY=mo, -1FR,+2TU,0MO,54MO,XX,M;BYMONTHDAY=1,-31,0,32,x;"
      "BYMONTH=7,1,13,7;WKST=su;X-NAME=1;BAD",
      berlin, berlin);
  ASSERT_TRUE(rule.has_value());
  EXPECT_EQ(rule->freq, Freq::weekly);
  EXPECT_EQ(rule->interval, 3);
  EXPECT_EQ(rule->count, 4);
  EXPECT_EQ(rule->byDay, (std::vector<WeekdayNum>{{std::nullopt, 1}, {-1, 5}, {2, 2}}));
  EXPECT_EQ(rule->byMonthDay, (std::vector<int>{1, -31}));
  EXPECT_EQ(rule->byMonth, (std::vector<int>{1, 7}));
  EXPECT_EQ(rule->wkst, 0);
  EXPECT_FALSE(rule->until.has_value());
}

TEST(ICSRuleParse, LaterPartWinsAndDefaultsHold) {
  Calendar utc = Calendar::utc();
  // FREQ=HOURLY alone is refused (below), but here the later FREQ replaces it before the rule is
  // checked; INTERVAL 0 or negative becomes 1; an unknown WKST leaves Monday, 1.
  auto rule = Rule::parse("FREQ=HOURLY;FREQ=DAILY;INTERVAL=0;WKST=XX", utc, utc);
  ASSERT_TRUE(rule.has_value());
  EXPECT_EQ(rule->freq, Freq::daily);
  EXPECT_EQ(rule->interval, 1);
  EXPECT_EQ(rule->wkst, 1);
  EXPECT_EQ(Rule::parse("FREQ=DAILY;INTERVAL=-5", utc, utc)->interval, 1);
}

TEST(ICSRuleParse, RulesOutsideTheSubsetAreNotUsed) {
  Calendar utc = Calendar::utc();
  // Refused: a bad or overflowing INTERVAL, COUNT not positive or empty, sub-daily or unknown
  // FREQ, no FREQ, BYSETPOS, BYWEEKNO, BYYEARDAY, time-of-day parts, lists with no valid item, a
  // yearly ordinal weekday with no BYMONTH (the table accepts it with BYMONTH), and an UNTIL that
  // is not one date or date-time.
  for (std::string_view text : {"FREQ=DAILY;INTERVAL=x",
                                "FREQ=DAILY;COUNT=0",
                                "FREQ=DAILY;COUNT=-1",
                                "FREQ=DAILY;COUNT=",
                                "FREQ=HOURLY",
                                "FREQ=MINUTELY",
                                "FREQ=SECONDLY",
                                "FREQ=FORTNIGHTLY",
                                "INTERVAL=2",
                                "",
                                "FREQ=MONTHLY;BYSETPOS=-1",
                                "FREQ=MONTHLY;BYSETPOS=",
                                "FREQ=YEARLY;BYWEEKNO=20",
                                "FREQ=YEARLY;BYYEARDAY=100",
                                "FREQ=DAILY;BYHOUR=9",
                                "FREQ=DAILY;BYMINUTE=0",
                                "FREQ=DAILY;BYSECOND=0",
                                "FREQ=WEEKLY;BYDAY=XX",
                                "FREQ=WEEKLY;BYDAY=0MO",
                                "FREQ=MONTHLY;BYMONTHDAY=0",
                                "FREQ=YEARLY;BYMONTH=13",
                                "FREQ=YEARLY;BYDAY=1MO",
                                "FREQ=DAILY;UNTIL=soon",
                                "FREQ=DAILY;UNTIL=20240101/20240102",
                                "FREQ=DAILY;INTERVAL=99999999999999999999"})
    EXPECT_FALSE(Rule::parse(text, utc, utc).has_value()) << text;
}

TEST(ICSRuleParse, UntilAsDateEndsWithTheDayInTheRuleZone) {
  Calendar newYork = zoneNamed("America/New_York");
  // A date-only UNTIL in the New York rule zone ends one second before midnight of 1 February
  // there, the last second of 31 January local; a UTC date-time is kept exactly.
  auto rule = Rule::parse("FREQ=DAILY;UNTIL=20240131", newYork, Calendar::utc());
  ASSERT_TRUE(rule.has_value());
  EXPECT_EQ(rule->until, newYork.date(2024, 2, 1) - 1);
  auto exact = Rule::parse("FREQ=DAILY;UNTIL=20240131T090000Z", newYork, Calendar::utc());
  EXPECT_EQ(exact->until, Calendar::utc().date(2024, 1, 31, 9));
}

TEST(ICSRuleParse, WeekdayCodes) {
  // Weekday numbers start at Sunday as 0, which is why WKST=su parses to 0 and BYDAY MO to 1.
  EXPECT_EQ(Rule::weekdayCodes(),
            (std::map<std::string, int>{{"SU", 0}, {"MO", 1}, {"TU", 2}, {"WE", 3}, {"TH", 4}, {"FR", 5}, {"SA", 6}}));
}

struct RuleCase {
  const char* name;
  std::string_view rule;
  std::string_view start;
  Window window;
  std::vector<std::string> expected;
};

class ICSRuleExamples : public testing::TestWithParam<RuleCase> {};

// Fortnightly from Sunday 7 January: with Sunday weeks that week holds Monday 8 and Wednesday 10,
// and the next active week gives 22 and 24; with Monday weeks the 7th sits in the week of 1
// January, whose Monday and Wednesday precede the start, so the next active week gives 15 and 17.
TEST_P(ICSRuleExamples, Expand) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(expand(c.rule, c.start, c.window), c.expected) << c.rule;
}

// From the 31st, monthly skips months without one; from 29 February, yearly lands only in leap
// years, so COUNT=2 reaches 2028; 5MO yields only in months with five Mondays; -31 is the 1st only
// in 31-day months; ordinals are ignored beside BYMONTHDAY and on daily or weekly rules; yearly
// BYMONTHDAY stays in the start month; 09:00 holds across Berlin's clock change.
INSTANTIATE_TEST_SUITE_P(
    Table, ICSRuleExamples,
    testing::Values(RuleCase{"IntervalZeroIsOne",
                             "FREQ=DAILY;INTERVAL=0",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 1, 4},
                             {"2024-01-01 09:00", "2024-01-02 09:00", "2024-01-03 09:00"}},
                    RuleCase{"MonthlyFromThe31st",
                             "FREQ=MONTHLY",
                             "20240131T090000",
                             {2024, 1, 1, 2024, 8, 1},
                             {"2024-01-31 09:00", "2024-03-31 09:00", "2024-05-31 09:00", "2024-07-31 09:00"}},
                    RuleCase{"YearlyFromLeapDay",
                             "FREQ=YEARLY;COUNT=2",
                             "20240229T090000",
                             {2024, 1, 1, 2030, 1, 1},
                             {"2024-02-29 09:00", "2028-02-29 09:00"}},
                    RuleCase{"LastFriday",
                             "FREQ=MONTHLY;BYDAY=-1FR",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 4, 1},
                             {"2024-01-26 09:00", "2024-02-23 09:00", "2024-03-29 09:00"}},
                    RuleCase{"FirstAndLastMonday",
                             "FREQ=MONTHLY;BYDAY=-1MO,1MO",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 3, 1},
                             {"2024-01-01 09:00", "2024-01-29 09:00", "2024-02-05 09:00", "2024-02-26 09:00"}},
                    RuleCase{"FifthMondayOnlyWhereThereIsOne",
                             "FREQ=MONTHLY;BYDAY=5MO",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 8, 1},
                             {"2024-01-29 09:00", "2024-04-29 09:00", "2024-07-29 09:00"}},
                    RuleCase{"LastDayOfMonth",
                             "FREQ=MONTHLY;BYMONTHDAY=-1",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 4, 1},
                             {"2024-01-31 09:00", "2024-02-29 09:00", "2024-03-31 09:00"}},
                    RuleCase{"FridayThe13th",
                             "FREQ=MONTHLY;BYMONTHDAY=13;BYDAY=FR",
                             "20240101T090000",
                             {2024, 1, 1, 2025, 1, 1},
                             {"2024-09-13 09:00", "2024-12-13 09:00"}},
                    RuleCase{"PlainAndNumberedWeekdaysAreJoined",
                             "FREQ=MONTHLY;BYDAY=MO,-1TH",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 2, 1},
                             {"2024-01-01 09:00", "2024-01-08 09:00", "2024-01-15 09:00", "2024-01-22 09:00",
                              "2024-01-25 09:00", "2024-01-29 09:00"}},
                    RuleCase{"MinusThirtyOneIsTheFirstOfLongMonths",
                             "FREQ=MONTHLY;BYMONTHDAY=-31",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 6, 1},
                             {"2024-01-01 09:00", "2024-03-01 09:00", "2024-05-01 09:00"}},
                    RuleCase{"MonthDayWithOrdinalWeekdayIgnoresTheOrdinal",
                             "FREQ=MONTHLY;BYMONTHDAY=15;BYDAY=2FR",
                             "20240101T090000",
                             {2024, 1, 1, 2025, 1, 1},
                             {"2024-03-15 09:00", "2024-11-15 09:00"}},
                    RuleCase{"FirstMondayOfJanuaryAndJuly",
                             "FREQ=YEARLY;BYMONTH=7,1;BYDAY=1MO",
                             "20240101T090000",
                             {2024, 1, 1, 2025, 12, 31},
                             {"2024-01-01 09:00", "2024-07-01 09:00", "2025-01-06 09:00", "2025-07-07 09:00"}},
                    RuleCase{"YearlyMonthDayStaysInTheStartMonth",
                             "FREQ=YEARLY;BYMONTHDAY=1",
                             "20240310T090000",
                             {2024, 1, 1, 2026, 12, 31},
                             {"2025-03-01 09:00", "2026-03-01 09:00"}},
                    RuleCase{"FortnightlyWithSundayWeeks",
                             "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=SU",
                             "20240107T090000",
                             {2024, 1, 1, 2024, 1, 25},
                             {"2024-01-08 09:00", "2024-01-10 09:00", "2024-01-22 09:00", "2024-01-24 09:00"}},
                    RuleCase{"FortnightlyWithMondayWeeks",
                             "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE",
                             "20240107T090000",
                             {2024, 1, 1, 2024, 1, 25},
                             {"2024-01-15 09:00", "2024-01-17 09:00"}},
                    RuleCase{"WorkingDays",
                             "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR",
                             "20240105T090000",
                             {2024, 1, 1, 2024, 1, 11},
                             {"2024-01-05 09:00", "2024-01-08 09:00", "2024-01-09 09:00", "2024-01-10 09:00"}},
                    RuleCase{"OrdinalOnDailyIsIgnored",
                             "FREQ=DAILY;BYDAY=1MO,-1FR",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 1, 13},
                             {"2024-01-01 09:00", "2024-01-05 09:00", "2024-01-08 09:00", "2024-01-12 09:00"}},
                    RuleCase{"OrdinalOnWeeklyIsIgnored",
                             "FREQ=WEEKLY;BYDAY=2TU,-1TH",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 1, 12},
                             {"2024-01-02 09:00", "2024-01-04 09:00", "2024-01-09 09:00", "2024-01-11 09:00"}},
                    RuleCase{"WeeklyWithoutDaysKeepsTheStartWeekday",
                             "FREQ=WEEKLY;BYMONTH=2",
                             "20240125T090000",
                             {2024, 1, 1, 2024, 3, 1},
                             {"2024-02-01 09:00", "2024-02-08 09:00", "2024-02-15 09:00", "2024-02-22 09:00",
                              "2024-02-29 09:00"}},
                    RuleCase{"DailyOnMonthDays",
                             "FREQ=DAILY;BYMONTHDAY=1,-1;BYMONTH=2",
                             "20240101T090000",
                             {2024, 1, 1, 2025, 3, 1},
                             {"2024-02-01 09:00", "2024-02-29 09:00", "2025-02-01 09:00", "2025-02-28 09:00"}},
                    RuleCase{"LocalTimeHoldsAcrossClockChanges",
                             "FREQ=WEEKLY",
                             "20240320T090000",
                             {2024, 3, 1, 2024, 4, 4},
                             {"2024-03-20 09:00", "2024-03-27 09:00", "2024-04-03 09:00"}},
                    RuleCase{"CountStopsTheSeries",
                             "FREQ=DAILY;COUNT=3",
                             "20240101T090000",
                             {2024, 1, 1, 2024, 2, 1},
                             {"2024-01-01 09:00", "2024-01-02 09:00", "2024-01-03 09:00"}},
                    RuleCase{"UntilBeforeTheWindow",
                             "FREQ=DAILY;UNTIL=20231231T235959Z",
                             "20231201T090000",
                             {2024, 1, 1, 2024, 2, 1},
                             {}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(ICSRuleExpand, UntilAsDateKeepsTheLateStartOfThatDay) {
  // The date-only UNTIL still admits the 23:00 start on the 31st in New York, and the UTC
  // date-time UNTIL admits 09:00 on the 31st, so the bound includes its own instant.
  EXPECT_EQ(expand("FREQ=DAILY;UNTIL=20240131", "20240129T230000", {2024, 1, 1, 2024, 3, 1}, "America/New_York"),
            (std::vector<std::string>{"2024-01-29 23:00", "2024-01-30 23:00", "2024-01-31 23:00"}));
  EXPECT_EQ(expand("FREQ=DAILY;UNTIL=20240131T090000Z", "20240129T090000", {2024, 1, 1, 2024, 3, 1}, "UTC"),
            (std::vector<std::string>{"2024-01-29 09:00", "2024-01-30 09:00", "2024-01-31 09:00"}));
}

TEST(ICSRuleExpand, CountCountsStartsBeforeTheWindowWithoutReturningThem) {
  Calendar utc = Calendar::utc();
  auto rule = Rule::parse("FREQ=DAILY;COUNT=15", utc, utc);
  Date start = utc.date(2024, 1, 1, 9);
  Date from = utc.date(2024, 1, 11);
  // COUNT=15 from 1 January ends on the 15th; all fifteen are counted, but only 7 to 15 January
  // come back, nine starts.
  auto starts = generate(*rule, start, false, utc, from, utc.date(2024, 3, 1), 3600);
  // firstDay is three days before the widened window start, so 7 January is the first start
  // returned; 15 January is the fifteenth and last.
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(local(starts.front(), utc), "2024-01-07 09:00");
  EXPECT_EQ(local(starts.back(), utc), "2024-01-15 09:00");
  EXPECT_EQ(starts.size(), 9u);
}

TEST(ICSRuleExpand, StartNotSelectedByTheRuleIsNotCounted) {
  // A Monday start for a Tuesday rule: three Tuesdays, the Monday is the caller's to add.
  EXPECT_EQ(expand("FREQ=WEEKLY;BYDAY=TU;COUNT=3", "20240101T090000", {2024, 1, 1, 2024, 3, 1}, "UTC"),
            (std::vector<std::string>{"2024-01-02 09:00", "2024-01-09 09:00", "2024-01-16 09:00"}));
}

TEST(ICSRuleExpand, AllDaySeriesStartsAtMidnight) {
  // The bare date is midnight in Berlin, and weekly starts stay at midnight across the clock
  // change at the end of March.
  EXPECT_EQ(expand("FREQ=WEEKLY", "20240320", {2024, 3, 1, 2024, 4, 4}, "Europe/Berlin", true),
            (std::vector<std::string>{"2024-03-20 00:00", "2024-03-27 00:00", "2024-04-03 00:00"}));
}

TEST(ICSRuleExpand, OldSeriesSkipsAheadToTheWindow) {
  Calendar utc = Calendar::utc();
  auto rule = Rule::parse("FREQ=DAILY", utc, utc);
  Date from = utc.date(2024, 6, 10);
  Date to = utc.date(2024, 6, 12);
  // A daily series from fifty years back must not be walked day by day: with from minus 25 hours
  // on 8 June, the first start is no earlier than 6 June, at most six come back a day apart, and
  // the last is 11 June, the final one before 12 June.
  auto starts = generate(*rule, utc.date(1974, 6, 1, 9), false, utc, from, to, 3600);
  ASSERT_FALSE(starts.empty());
  EXPECT_GE(localDay(starts.front(), utc), localDay(from - 86400 - 3600, utc) - 2);
  EXPECT_LT(starts.front(), from);
  EXPECT_EQ(local(starts.back(), utc), "2024-06-11 09:00");
  EXPECT_LE(starts.size(), 6u);
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_DOUBLE_EQ(starts[i] - starts[i - 1], 86400);
}

TEST(ICSRuleExpand, SkipAheadNeverMissesAStartOfTheWindow) {
  // The longest periods and a margin of two periods keep every start in the window.
  Calendar berlin = zoneNamed("Europe/Berlin");
  for (std::string_view text : {"FREQ=MONTHLY;BYMONTHDAY=1", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=1",
                                "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU", "FREQ=MONTHLY;INTERVAL=7;BYDAY=1SU"}) {
    auto rule = Rule::parse(text, berlin, berlin);
    ASSERT_TRUE(rule.has_value()) << text;
    Date start = berlin.date(1990, 1, 1, 9);
    Date to = berlin.date(2031, 1, 1);
    // all walks from the start itself with no skipping; for a window from 1 March of each year
    // from 2000 to 2029, the skipping walk must give the same starts at or after from, across
    // month, February-only, three-week and seven-month periods.
    auto all = generate(*rule, start, false, berlin, start, to, 3600);
    for (int year = 2000; year < 2030; ++year) {
      Date from = berlin.date(year, 3, 1);
      auto skipped = generate(*rule, start, false, berlin, from, to, 3600);
      std::vector<Date> expected;
      for (Date d : all) {
        if (d >= from)
          expected.push_back(d);
      }
      std::vector<Date> got;
      for (Date d : skipped) {
        if (d >= from)
          got.push_back(d);
      }
      EXPECT_EQ(got, expected) << text << " " << year;
    }
  }
}

TEST(ICSRuleExpand, ManyStartsAreCappedAtTwentyThousand) {
  Calendar utc = Calendar::utc();
  auto rule = Rule::parse("FREQ=DAILY", utc, utc);
  // With margin 0 and a 200-year window the daily walk stops at kMaxInstantsPerRule; the 20000th
  // start, 19999 days after 1 January 2000, is 3 October 2054.
  auto starts = generate(*rule, utc.date(2000, 1, 1), false, utc, utc.date(2000, 1, 1), utc.date(2200, 1, 1), 0);
  ASSERT_EQ(starts.size(), kMaxInstantsPerRule);
  EXPECT_EQ(local(starts.back(), utc), "2054-10-03 00:00");
}

TEST(ICSRuleExpand, HostileRulesStayBounded) {
  Calendar utc = Calendar::utc();
  Date from = utc.date(2024, 1, 1);
  Date to = utc.date(2025, 1, 1);
  struct Case {
    std::string_view rule;
    int startYear;
    std::size_t expected;
  };
  const Case cases[] = {
      // Counted from an ancient start: the period cap ends the walk long before the window.
      {"FREQ=DAILY;COUNT=999999999", 1000, 0},
      // Intervals whose next period cannot be represented give the first period only.
      {"FREQ=DAILY;INTERVAL=9223372036854775807", 2024, 1},
      {"FREQ=WEEKLY;INTERVAL=9223372036854775807", 2024, 1},
      {"FREQ=MONTHLY;INTERVAL=9223372036854775807", 2024, 1},
      {"FREQ=YEARLY;INTERVAL=9223372036854775807", 2024, 1},
      {"FREQ=YEARLY;INTERVAL=4611686018427387904;BYMONTH=1,2,3", 2024, 3},
      {"FREQ=DAILY;INTERVAL=1000000000000", 1000, 0},
      // A long series over a tiny interval still ends at the instant cap.
      {"FREQ=DAILY", 1000, 366},
  };
  for (const Case& c : cases) {
    auto rule = Rule::parse(c.rule, utc, utc);
    ASSERT_TRUE(rule.has_value()) << c.rule;
    Date start = utc.date(c.startYear, 1, 1);
    std::size_t count = 0;
    // Only starts in 2024 count, so 366 for the daily case is every day of that leap year, and 3
    // for the huge yearly interval is the three BYMONTH months of the first year.
    for (Date d : generate(*rule, start, false, utc, from, to, 0))
      count += d >= from ? 1 : 0;
    EXPECT_EQ(count, c.expected) << c.rule;
  }
  auto daily = Rule::parse("FREQ=DAILY", utc, utc);
  // A start in year 1 with a window back to year -9000 still stops at the instant cap.
  auto huge = generate(*daily, utc.date(1, 1, 1), false, utc, utc.date(-9000, 1, 1), utc.date(9999, 1, 1), 0);
  EXPECT_EQ(huge.size(), kMaxInstantsPerRule);
}

TEST(ICSRuleExpand, RepeatedListItemsCostNothingExtra) {
  Calendar utc = Calendar::utc();
  std::string monthDays = "FREQ=MONTHLY;BYMONTHDAY=";
  std::string weekdays = "FREQ=MONTHLY;BYDAY=";
  // Each rule repeats its items 100000 times; duplicates must collapse, so the long rules generate
  // exactly what their short forms do.
  for (int i = 0; i < 100000; ++i) {
    monthDays += "1,";
    weekdays += "-1FR,MO,";
  }
  monthDays += "-1";
  weekdays += "2TU";
  Date start = utc.date(1990, 1, 1, 9);
  Date from = utc.date(2024, 1, 1);
  Date to = utc.date(2024, 3, 1);
  auto repeated = Rule::parse(monthDays, utc, utc);
  auto plain = Rule::parse("FREQ=MONTHLY;BYMONTHDAY=1,-1", utc, utc);
  ASSERT_TRUE(repeated && plain);
  EXPECT_EQ(generate(*repeated, start, false, utc, from, to, 0), generate(*plain, start, false, utc, from, to, 0));
  auto repeatedDays = Rule::parse(weekdays, utc, utc);
  auto plainDays = Rule::parse("FREQ=MONTHLY;BYDAY=-1FR,MO,2TU", utc, utc);
  ASSERT_TRUE(repeatedDays && plainDays);
  EXPECT_EQ(generate(*repeatedDays, start, false, utc, from, to, 0),
            generate(*plainDays, start, false, utc, from, to, 0));
}
