/*
 * Tests how Calendar converts between Date values, counted in seconds from 2001-01-01 00:00 UTC,
 * and local fields in named time zones. It covers weekday numbering, day lengths across clock
 * changes, skipped and repeated local times, carry-over of out-of-range fields, and the limits of
 * checkedDate. Zone calendars come from the zone helper, and UTC dates give the expected instant
 * in each check.
 */
#include "core/base/Calendar.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

// Returns UTC when the zone is unknown, after recording a failure, so the rest of a test still
// runs instead of reading an empty optional.
Calendar zone(const char* name) {
  auto calendar = Calendar::inZone(name);
  EXPECT_TRUE(calendar.has_value()) << name;
  return calendar.value_or(Calendar::utc());
}

}  // namespace

TEST(Calendar, ComponentsAndWeekdayInExplicitZone) {
  Calendar berlin = zone("Europe/Berlin");
  // 2026-12-16 06:20 UTC is a Wednesday, 07:20 in Berlin.
  Date date = Calendar::utc().date(2026, 12, 16, 6, 20);
  LocalDateTime local = berlin.components(date);
  // The last field is the weekday with Sunday as 1, so Wednesday is 4 and Monday 2001-01-01, the
  // instant Date{0}, is 2.
  EXPECT_EQ(local, (LocalDateTime{2026, 12, 16, 7, 20, 0, 4}));
  EXPECT_EQ(Calendar::utc().components(Date{0}), (LocalDateTime{2001, 1, 1, 0, 0, 0, 2}));
}

TEST(Calendar, UnknownZoneIsRefused) { EXPECT_FALSE(Calendar::inZone("Mars/Olympus_Mons").has_value()); }

TEST(Calendar, SpringForwardDayHas23Hours) {
  Calendar berlin = zone("Europe/Berlin");
  Date noon = berlin.date(2026, 3, 29, 12, 0);
  Date start = berlin.startOfDay(noon);
  Date next = berlin.startOfNextDay(noon);
  // Berlin is UTC+1 before the change, so local midnight of the 29th is 23:00 UTC on the 28th; the
  // jump from 02:00 to 03:00 leaves 23 hours until the next midnight.
  EXPECT_EQ(start, Calendar::utc().date(2026, 3, 28, 23, 0));
  EXPECT_DOUBLE_EQ(next - start, 23 * 3600);
  // Starting from a midnight still yields the following midnight, not the same one.
  EXPECT_EQ(berlin.startOfNextDay(start), next);
}

TEST(Calendar, FallBackDayHas25Hours) {
  Calendar newYork = zone("America/New_York");
  Date noon = newYork.date(2026, 11, 1, 12, 0);
  EXPECT_DOUBLE_EQ(newYork.startOfNextDay(noon) - newYork.startOfDay(noon), 25 * 3600);
}

TEST(Calendar, MidnightSkippedByClockChangeStartsAtTheChange) {
  // Santiago moves its clocks from 00:00 to 01:00 on the first Sunday of September.
  Calendar santiago = zone("America/Santiago");
  Date noon = santiago.date(2026, 9, 6, 12, 0);
  LocalDateTime first = santiago.components(santiago.startOfDay(noon));
  EXPECT_EQ(first.day, 6);
  EXPECT_EQ(first.hour, 1);
  EXPECT_EQ(first.minute, 0);
}

TEST(Calendar, SkippedAndRepeatedLocalTimes) {
  Calendar berlin = zone("Europe/Berlin");
  // 02:30 does not exist on 2026-03-29: it moves forward by the hour to 03:30 CEST.
  EXPECT_EQ(berlin.date(2026, 3, 29, 2, 30), Calendar::utc().date(2026, 3, 29, 1, 30));
  // 02:30 occurs twice on 2026-10-25: the earlier one is 00:30 UTC.
  EXPECT_EQ(berlin.date(2026, 10, 25, 2, 30), Calendar::utc().date(2026, 10, 25, 0, 30));
}

TEST(Calendar, FieldsCarryOver) {
  Calendar utc = Calendar::utc();
  // Month 13 of 2026 rolls into January 2027, and minute 90 rolls into 01:30.
  EXPECT_EQ(utc.date(2026, 13, 1), utc.date(2027, 1, 1));
  EXPECT_EQ(utc.date(2026, 1, 1, 0, 90), utc.date(2026, 1, 1, 1, 30));
  // dateAtMinutes keeps the day of its date and sets the time to 510 minutes after midnight, 8 ×
  // 60 + 30 = 08:30, replacing 17:03.
  EXPECT_EQ(utc.dateAtMinutes(utc.date(2026, 5, 5, 17, 3), 510), utc.date(2026, 5, 5, 8, 30));
}

TEST(Calendar, CheckedDateCarriesOverLikeDate) {
  Calendar berlin = zone("Europe/Berlin");
  EXPECT_EQ(berlin.checkedDate(2024, 5, 6), berlin.date(2024, 5, 6));
  // Month 13 of 2024 is January 2025, and day 45 of it is 31 + 14, February 14.
  EXPECT_EQ(berlin.checkedDate(2024, 13, 45), berlin.date(2025, 2, 14));
  // Month 0 is December 2023 and day 0 is the day before it, November 30; 24 hours make December 1
  // 00:00, then 60 minutes and 60 seconds add 01:01.
  EXPECT_EQ(berlin.checkedDate(2024, 0, 0, 24, 60, 60), berlin.date(2023, 12, 1, 1, 1));
  EXPECT_EQ(berlin.checkedDate(2024, -11, 1), berlin.date(2023, 1, 1));
  // A skipped Berlin time resolves the same way as in date.
  EXPECT_EQ(berlin.checkedDate(2026, 3, 29, 2, 30), berlin.date(2026, 3, 29, 2, 30));
}

TEST(Calendar, CheckedDateRefusesWhatItCannotForm) {
  Calendar utc = Calendar::utc();
  constexpr std::int64_t kMax = INT64_MAX;
  constexpr std::int64_t kMin = INT64_MIN;
  // Each row puts one field at an int64 extreme, or moves the year or day far past the range the
  // accepted cases below reach.
  const std::int64_t cases[][6] = {{kMax, 1, 1, 0, 0, 0},    {kMin, 1, 1, 0, 0, 0},    {2024, kMin, 1, 0, 0, 0},
                                   {2024, kMax, 1, 0, 0, 0}, {2024, 1, kMin, 0, 0, 0}, {2024, 1, kMax, 0, 0, 0},
                                   {2024, 1, 1, kMax, 0, 0}, {2024, 1, 1, 0, kMin, 0}, {2024, 1, 1, 0, 0, kMax},
                                   {16000, 1, 1, 0, 0, 0},   {-12000, 1, 1, 0, 0, 0},  {2024, 1, 6000000, 0, 0, 0}};
  for (const auto& c : cases)
    EXPECT_FALSE(utc.checkedDate(c[0], c[1], c[2], c[3], c[4], c[5]).has_value())
        << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " " << c[4] << " " << c[5];
  EXPECT_TRUE(utc.checkedDate(4000, 1, 1).has_value());
  EXPECT_TRUE(utc.checkedDate(-1000, 1, 1).has_value());
  // Every four-digit year, as calendar feeds write "forever".
  EXPECT_EQ(utc.checkedDate(9999, 12, 31, 23, 59, 59), Date::fromUnix(253402300799));
  // 9999-12-31 is a Friday, weekday 6.
  EXPECT_EQ(utc.components(Date::fromUnix(253402300799)), (LocalDateTime{9999, 12, 31, 23, 59, 59, 6}));
  EXPECT_TRUE(utc.checkedDate(0, 1, 1).has_value());
}

TEST(Calendar, UnixConversion) {
  // Unix second 978307200 is the reference instant, so the two counts differ by that constant in
  // both directions.
  EXPECT_DOUBLE_EQ(Date::fromUnix(978307200).sinceReference, 0);
  EXPECT_DOUBLE_EQ((Date{1.5}).toUnix(), 978307201.5);
}
