/*
 * Tests PanelFormat's day-and-time text, its "when" lines for meetings, reminders and all-day
 * events, and its seconds-until-midnight count. A FormatContext pins en_US, New York and a fixed
 * clock, so the results do not depend on the machine.
 */
#include "app/localization/PanelFormat.h"

#include "support/app/FormatSamples.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

using pondrel::testing::meetingBetween;
using pondrel::testing::newYork;

/// A context for en_US in New York whose clock reads `now`.
FormatContext at(Date now) {
  // The clock always returns the given instant, so "today" is decided by `now`.
  return {QLocale("en_US"), newYork(), [now] { return now; }};
}

/// Wall-clock times in New York; 2024-05-14 is a Tuesday.
Date local(int day, int hour, int minute = 0, int second = 0) {
  return newYork().date(2024, 5, day, hour, minute, second);
}

using PanelFormatTest = pondrel::testing::EnglishTest;

}  // namespace

// Only times on the clock's own day drop the weekday. 11:59 PM the day before and 12:00 AM the
// next day both get one, and so does a time six days out. German uses its own weekday abbreviation
// and a 24-hour clock.
TEST_F(PanelFormatTest, DayAndTimeNamesTheWeekdayAwayFromToday) {
  FormatContext context = at(local(14, 12));
  struct Row {
    Date date;
    const char* expected;
  };
  const Row rows[] = {
      {local(14, 9, 15), "9:15 AM"},       {local(14, 23, 59), "11:59 PM"},   {local(14, 0, 0), "12:00 AM"},
      {local(13, 23, 59), "Mon 11:59 PM"}, {local(15, 0, 0), "Wed 12:00 AM"}, {local(20, 15, 30), "Mon 3:30 PM"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(PanelFormat::dayAndTime(row.date, context), row.expected);
  }
  FormatContext german{QLocale("de_DE"), newYork(), [] { return local(14, 12); }};
  EXPECT_EQ(PanelFormat::dayAndTime(local(15, 15, 30), german), "Mi. 15:30");
}

// A meeting on today's date shows its range with the shared AM written once. A reminder and an
// all-day event on other days get the weekday in front of "Due 9:30 AM" and "All day".
TEST_F(PanelFormatTest, WhenLinesCarryTheWeekdayOfTheStart) {
  FormatContext context = at(local(14, 12));
  EXPECT_EQ(PanelFormat::when(meetingBetween(local(14, 10), local(14, 11)), context), "10:00 to 11:00 AM");
  MeetingEvent reminder = meetingBetween(local(15, 9, 30), local(15, 9, 45));
  reminder.isReminder = true;
  EXPECT_EQ(PanelFormat::when(reminder, context), "Wed Due 9:30 AM");
  MeetingEvent allDay = meetingBetween(local(16, 0), local(17, 0));
  allDay.isAllDay = true;
  EXPECT_EQ(PanelFormat::when(allDay, context), "Thu All day");
}

// 90.7 s before midnight gives 90, so fractions are dropped, while the 30 s case gives 60. At
// exactly midnight the count is a full day. Daylight-saving days count their real length: 24.5 h
// remain from 00:30 on the 25-hour day, and 23 h on the 23-hour day.
TEST_F(PanelFormatTest, SecondsUntilMidnight) {
  struct Row {
    const char* name;
    Date now;
    long long expected;
  };
  Calendar zone = newYork();
  const Row rows[] = {
      {"noon", local(14, 12), 12 * 3600},
      {"90.7 s before", local(15, 0) - 90.7, 90},
      {"30 s before", local(15, 0) - 30, 60},
      {"at midnight", local(14, 0), 24 * 3600},
      // 3 November 2024 has 25 hours in New York.
      {"fall-back day", zone.date(2024, 11, 3, 0, 30), 24 * 3600 + 1800},
      // 10 March 2024 has 23 hours.
      {"spring-forward day", zone.date(2024, 3, 10, 0, 0), 23 * 3600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PanelFormat::secondsUntilMidnight(at(row.now)), row.expected);
  }
}
