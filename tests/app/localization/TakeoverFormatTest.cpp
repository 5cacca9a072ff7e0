/*
 * Tests TakeoverFormat's takeover-screen text: times of day, time ranges, "when" lines, countdowns
 * and location lines. It also tests how FormatContext supplies locale, zone and clock. Times are
 * built in New York on one fixed day, and each context's clock returns the default Date.
 */
#include "app/localization/TakeoverFormat.h"

#include "platform/system/SystemCalendar.h"
#include "support/app/FormatSamples.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pondrel;

namespace {

using pondrel::testing::meetingBetween;
using pondrel::testing::newYork;

// The clock returns Date{}, which the last test shows is the epoch. These tests pass their own
// `now` wherever it matters.
FormatContext context(const char* locale) {
  return {QLocale(QString::fromLatin1(locale)), newYork(), [] { return Date{}; }};
}

/// 2024-05-14 (a Tuesday) at a wall-clock time in New York.
Date at(int hour, int minute = 0) { return newYork().date(2024, 5, 14, hour, minute); }

using TakeoverFormatTest = pondrel::testing::EnglishTest;

}  // namespace

// The locale decides 12-hour or 24-hour form, and a C locale is written in en_US style. The zone
// decides the wall-clock time: 13:05 in New York is 17:05 in UTC on this May date.
TEST_F(TakeoverFormatTest, TimeOfDayFollowsTheLocaleAndZone) {
  EXPECT_EQ(TakeoverFormat::time(at(10), context("en_US")), "10:00 AM");
  EXPECT_EQ(TakeoverFormat::time(at(13, 5), context("en_US")), "1:05 PM");
  EXPECT_EQ(TakeoverFormat::time(at(13, 5), context("en_GB")), "13:05");
  EXPECT_EQ(TakeoverFormat::time(at(13, 5), context("de_DE")), "13:05");
  // A C or POSIX locale writes like en_US rather than "13:05:00".
  EXPECT_EQ(TakeoverFormat::time(at(13, 5), context("C")), "1:05 PM");
  EXPECT_EQ(TakeoverFormat::time(at(13, 5), {QLocale::c(), newYork(), {}}), "1:05 PM");
  // The same instant in another zone.
  EXPECT_EQ(TakeoverFormat::time(at(13, 5), {QLocale("en_GB"), Calendar::utc(), {}}), "17:05");
}

// When both ends carry the same AM/PM marker it is written once, after the end. Differing markers
// are both kept, and 24-hour locales have none. In ko_KR the marker comes first, so only the start
// loses it. All-day events ignore their times.
TEST_F(TakeoverFormatTest, RangesWriteASharedMarkerOnce) {
  struct Row {
    const char* locale;
    Date start, end;
    bool allDay;
    const char* expected;
  };
  const Row rows[] = {
      {"en_US", at(10), at(11), false, "10:00 to 11:00 AM"},   {"en_US", at(11), at(13), false, "11:00 AM to 1:00 PM"},
      {"en_US", at(13), at(14, 30), false, "1:00 to 2:30 PM"}, {"en_GB", at(10), at(11), false, "10:00 to 11:00"},
      {"C", at(10), at(11), false, "10:00 to 11:00 AM"},       {"ko_KR", at(10), at(11), false, "10:00 to 오전 11:00"},
      {"en_US", at(0), at(23, 59), true, "All day"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(TakeoverFormat::timeRange(row.start, row.end, row.allDay, context(row.locale)), row.expected);
  }
}

// The start's marker is dropped only when both texts share the same non-digit part and that part
// holds a letter. Shared brackets are kept. A start with no number is returned unchanged, and so
// is one whose end has no number ("midnight").
TEST_F(TakeoverFormatTest, SharedMarkersNeedALetter) {
  struct Row {
    const char* start;
    const char* end;
    const char* expected;
  };
  const Row rows[] = {
      {"10:00 AM", "11:00 AM", "10:00"},
      {"10:00 AM", "1:00 PM", "10:00 AM"},
      {"AM 10:00", "AM 11:00", "10:00"},
      {"(10:00)", "(11:00)", "(10:00)"},  // shared brackets hold no letter
      {"10:00", "11:00", "10:00"},
      {"noon", "11:00 AM", "noon"},  // no number: unchanged
      {"10:00 AM", "midnight", "10:00 AM"},
      {"10h00 du matin", "11h00 du matin", "10h00"},
      {"", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    EXPECT_EQ(TakeoverFormat::dropSharedMarker(row.start, row.end), row.expected);
  }
}

// A reminder reads "Due" with its start time and no range. An all-day event reads "All day".
TEST_F(TakeoverFormatTest, WhenLines) {
  MeetingEvent meeting = meetingBetween(at(10), at(11));
  EXPECT_EQ(TakeoverFormat::when(meeting, context("en_US")), "10:00 to 11:00 AM");
  MeetingEvent reminder = meetingBetween(at(9, 30), at(9, 45));
  reminder.isReminder = true;
  EXPECT_EQ(TakeoverFormat::when(reminder, context("en_US")), "Due 9:30 AM");
  MeetingEvent allDay = meetingBetween(at(0), at(0) + 86400);
  allDay.isAllDay = true;
  EXPECT_EQ(TakeoverFormat::when(allDay, context("en_US")), "All day");
}

// Future times round up to the next whole second (0.2 s gives 0:01, 59.2 s gives 1:00), as m:ss
// below an hour and h:mm:ss from an hour. From 0 down to −29.5 s it reads "now". Past times are
// rounded to the nearest minute (−89 gives 1, −90 gives 2) and switch to whole hours once that
// reaches 60 minutes.
TEST_F(TakeoverFormatTest, Countdowns) {
  struct Row {
    double secondsUntil;
    const char* meeting;
    const char* reminder;
  };
  const Row rows[] = {
      {307, "Starts in 5:07", "Due in 5:07"},
      {3725, "Starts in 1:02:05", "Due in 1:02:05"},
      {0.2, "Starts in 0:01", "Due in 0:01"},
      {59.2, "Starts in 1:00", "Due in 1:00"},
      {3600, "Starts in 1:00:00", "Due in 1:00:00"},
      {0, "Starting now", "Due now"},
      {-0.5, "Starting now", "Due now"},
      {-29, "Starting now", "Due now"},
      {-29.5, "Starting now", "Due now"},
      {-30, "Started 1 min ago", "Due 1 min ago"},
      {-89, "Started 1 min ago", "Due 1 min ago"},
      {-90, "Started 2 min ago", "Due 2 min ago"},
      {-(59 * 60 + 29), "Started 59 min ago", "Due 59 min ago"},
      {-(59 * 60 + 30), "Started 1 hr ago", "Due 1 hr ago"},
      {-3570, "Started 1 hr ago", "Due 1 hr ago"},
      {-(5 * 3600 + 20 * 60), "Started 5 hr ago", "Due 5 hr ago"},
  };
  Date now = at(12);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.secondsUntil);
    EXPECT_EQ(TakeoverFormat::countdown(now + row.secondsUntil, now, false), row.meeting);
    EXPECT_EQ(TakeoverFormat::countdown(now + row.secondsUntil, now, true), row.reminder);
  }
}

// A target 1e300 seconds away in either direction must still give countdown text, and a NaN target
// reads as "Starting now".
TEST_F(TakeoverFormatTest, CountdownsToFarTargetsDoNotFail) {
  Date now = at(12);
  EXPECT_TRUE(TakeoverFormat::countdown(now + 1e300, now, false).starts_with("Starts in "));
  EXPECT_TRUE(TakeoverFormat::countdown(now - 1e300, now, false).starts_with("Started "));
  EXPECT_EQ(TakeoverFormat::countdown(Date{std::numeric_limits<double>::quiet_NaN()}, now, false), "Starting now");
}

// Surrounding whitespace is trimmed, and an empty or all-whitespace location is hidden. A location
// that is nothing but an http or https link, in any letter case, is also hidden. Text around a
// link, or any other scheme, is kept.
TEST_F(TakeoverFormatTest, PlaceLines) {
  struct Row {
    std::optional<std::string> location;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {" \t\n ", std::nullopt},
      {"  Room 4B \n", "Room 4B"},
      {"Boardroom", "Boardroom"},
      {"https://zoom.us/j/123", std::nullopt},
      {"HTTP://Example.com/room", std::nullopt},
      {"  hTtPs://meet.example.com  ", std::nullopt},
      {"Room 4B https://zoom.us/j/123", "Room 4B https://zoom.us/j/123"},
      {"ftp://files.example.com", "ftp://files.example.com"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.location.value_or("(none)"));
    EXPECT_EQ(TakeoverFormat::displayLocation(row.location), row.expected);
  }
}

// 1715688000 reads 12:00 in UTC and 8:00 AM in New York. A C locale is turned into en_US for
// times, and a context built without a clock reads the default Date. system() takes the current
// system calendar and a locale other than C.
TEST(FormatContext, TakesTheClockAndZoneItIsGiven) {
  Date fixed = Date::fromUnix(1715688000);
  FormatContext pinned{QLocale("en_GB"), Calendar::utc(), [fixed] { return fixed; }};
  EXPECT_EQ(pinned.locale.name(), "en_GB");
  EXPECT_EQ(pinned.now(), fixed);
  EXPECT_EQ(TakeoverFormat::time(fixed, pinned), "12:00");
  FormatContext elsewhere{QLocale::c(), newYork(), {}};
  // A C locale writes times as en_US; no clock reads as the epoch.
  EXPECT_EQ(FormatContext::timeLocale(elsewhere.locale).name(), "en_US");
  EXPECT_EQ(TakeoverFormat::time(fixed, elsewhere), "8:00 AM");
  EXPECT_EQ(elsewhere.now(), Date{});
  FormatContext system = FormatContext::system();
  EXPECT_EQ(system.calendar, SystemCalendar::current());
  EXPECT_NE(system.locale.language(), QLocale::C);
}
