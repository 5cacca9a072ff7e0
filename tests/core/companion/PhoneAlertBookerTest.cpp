/*
 * Tests which planned alerts PhoneAlertBooker books inside its window and how the alarm and
 * notification caps split them into kinds. It also checks that results come in fire-date order
 * with stable ties, and how changes compares booked keys with wanted bookings. The helpers build
 * alerts relative to kNow, and bookStandard passes the booker's own default caps.
 */
#include "core/companion/PhoneAlertBooker.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

const Date kNow = at(9, 0);

/// An alert of its own event `secondsAhead` after kNow.
PlannedAlert alertIn(double secondsAhead, CalendarAlertStyle style = CalendarAlertStyle::fullScreen,
                     std::string id = {}) {
  // The id comes from tenths of a second, so alerts at distinct offsets get distinct events; 60 s
  // ahead gives "e600".
  if (id.empty())
    id = "e" + std::to_string(static_cast<long long>(secondsAhead * 10));
  Date fire = kNow + secondsAhead;
  // The meeting starts one minute after its alert fires.
  return {meeting(std::move(id), fire + 60), fire, style};
}

std::vector<PlannedAlert> alertsEveryMinute(int count, CalendarAlertStyle style, double firstAhead = 60) {
  std::vector<PlannedAlert> plan;
  for (int i = 0; i < count; ++i)
    plan.push_back(alertIn(firstAhead + 60.0 * i, style));
  return plan;
}

std::vector<PhoneAlertBooking> bookStandard(const std::vector<PlannedAlert>& plan, bool alarmsAllowed = true) {
  return PhoneAlertBooker::book(plan, kNow, alarmsAllowed, PhoneAlertBooker::maxAlarms,
                                PhoneAlertBooker::maxNotifications);
}

int countOf(const std::vector<PhoneAlertBooking>& bookings, PhoneAlertKind kind) {
  return static_cast<int>(std::count_if(bookings.begin(), bookings.end(),
                                        [kind](const PhoneAlertBooking& booking) { return booking.kind == kind; }));
}

}  // namespace

TEST(PhoneAlertKind, ReadsOnlyItsTwoTexts) {
  EXPECT_EQ(toText(PhoneAlertKind::alarm), "alarm");
  EXPECT_EQ(toText(PhoneAlertKind::notification), "notification");
  EXPECT_EQ(phoneAlertKindFromText("alarm"), PhoneAlertKind::alarm);
  EXPECT_EQ(phoneAlertKindFromText("notification"), PhoneAlertKind::notification);
  for (const char* other : {"", "Alarm", "alarm ", "banner"})
    EXPECT_EQ(phoneAlertKindFromText(other), std::nullopt) << other;
}

TEST(PhoneAlertBooking, KeyIsIdAndWholeUnixSecondsTowardZero) {
  struct Case {
    double unixSeconds;
    const char* key;
  };
  const Case cases[] = {
      {100.2, "abc|100"}, {100.9, "abc|100"}, {101.0, "abc|101"}, {1773046800.75, "abc|1773046800"},
      {-0.5, "abc|0"},    {-1.5, "abc|-1"},
  };
  for (const Case& c : cases) {
    PhoneAlertBooking booking{meeting("abc", Date::fromUnix(0)), Date::fromUnix(c.unixSeconds), PhoneAlertKind::alarm};
    EXPECT_EQ(booking.key(), c.key) << c.unixSeconds;
    booking.kind = PhoneAlertKind::notification;
    EXPECT_EQ(booking.key(), c.key) << "the kind is not part of the key";
  }
}

TEST(PhoneAlertBooker, WindowBoundsAreInclusive) {
  struct Case {
    double secondsAhead;
    bool booked;
  };
  const Case cases[] = {
      {-10, false}, {4.9, false}, {5, true}, {60, true}, {129600, true}, {129601, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bookStandard({alertIn(c.secondsAhead)}).size(), c.booked ? 1u : 0u) << c.secondsAhead;
}

TEST(PhoneAlertBooker, BookingCarriesTheAlertUnchanged) {
  PlannedAlert alert = alertIn(600);
  auto bookings = bookStandard({alert});
  ASSERT_EQ(bookings.size(), 1u);
  EXPECT_EQ(bookings[0], (PhoneAlertBooking{alert.event, alert.fireDate, PhoneAlertKind::alarm}));
}

TEST(PhoneAlertBooker, CapsDecideTheKinds) {
  struct Case {
    const char* name;
    std::vector<PlannedAlert> plan;
    bool alarmsAllowed;
    int alarmCap;
    int notificationCap;
    int alarms;
    int notifications;
  };
  // Thirty banner-only alerts fill a notification cap of 20 before the full-screen alert at one
  // hour comes up.
  auto bannersThenFullScreen = alertsEveryMinute(30, CalendarAlertStyle::bannerOnly);
  bannersThenFullScreen.push_back(alertIn(3600));
  // Full-screen alerts take alarms until the alarm cap is used, then notifications; banner-only
  // alerts, and all alerts when alarms are not allowed, only take notifications. A full
  // notification cap still lets a later full-screen alert get an alarm, and caps of zero book
  // nothing.
  const Case cases[] = {
      {"25 full-screen", alertsEveryMinute(25, CalendarAlertStyle::fullScreen), true, 20, 50, 20, 5},
      {"alarms not allowed", alertsEveryMinute(60, CalendarAlertStyle::fullScreen), false, 20, 50, 0, 50},
      {"banner-only never rings", alertsEveryMinute(3, CalendarAlertStyle::bannerOnly), true, 20, 50, 0, 3},
      {"full-screen after the notification cap", bannersThenFullScreen, true, 20, 20, 1, 20},
      {"both caps full", alertsEveryMinute(10, CalendarAlertStyle::fullScreen), true, 2, 3, 2, 3},
      {"no caps", alertsEveryMinute(4, CalendarAlertStyle::fullScreen), true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto bookings = PhoneAlertBooker::book(c.plan, kNow, c.alarmsAllowed, c.alarmCap, c.notificationCap);
    EXPECT_EQ(countOf(bookings, PhoneAlertKind::alarm), c.alarms) << c.name;
    EXPECT_EQ(countOf(bookings, PhoneAlertKind::notification), c.notifications) << c.name;
  }
}

TEST(PhoneAlertBooker, EarliestAlertsGetTheSlotsAndComeOutInFireDateOrder) {
  // Handed over latest first, so the order of the result comes from the sort.
  auto plan = alertsEveryMinute(25, CalendarAlertStyle::fullScreen);
  // Reversing the plan means the fire-date order of the result must come from the booker's sort
  // and not from the input.
  std::reverse(plan.begin(), plan.end());
  auto bookings = bookStandard(plan);
  ASSERT_EQ(bookings.size(), 25u);
  for (std::size_t i = 0; i < bookings.size(); ++i) {
    EXPECT_EQ(bookings[i].fireDate, kNow + 60.0 * (i + 1));
    // The earliest 20 take the alarm slots.
    EXPECT_EQ(bookings[i].kind, i < 20 ? PhoneAlertKind::alarm : PhoneAlertKind::notification) << i;
  }

  auto withoutAlarms = bookStandard(alertsEveryMinute(60, CalendarAlertStyle::fullScreen), false);
  ASSERT_EQ(withoutAlarms.size(), 50u);
  // With alarms off, only the 50 earliest of the 60 are booked, and the last of them fires 50
  // minutes after now.
  EXPECT_EQ(withoutAlarms.back().fireDate, kNow + 60.0 * 50);
}

TEST(PhoneAlertBooker, EqualFireDatesKeepPlanOrder) {
  std::vector<PlannedAlert> plan = {
      alertIn(300, CalendarAlertStyle::fullScreen, "z"), alertIn(120, CalendarAlertStyle::fullScreen, "early"),
      alertIn(300, CalendarAlertStyle::fullScreen, "a"), alertIn(300, CalendarAlertStyle::fullScreen, "m")};
  auto bookings = PhoneAlertBooker::book(plan, kNow, true, 2, 50);
  ASSERT_EQ(bookings.size(), 4u);
  std::vector<std::string> order;
  for (const auto& booking : bookings)
    order.push_back(booking.event.id);
  // "early" leads by fire date, and the three alerts at 300 s keep their plan order; with an alarm
  // cap of 2, "early" and "z" take the alarms and "a" gets a notification.
  EXPECT_EQ(order, (std::vector<std::string>{"early", "z", "a", "m"}));
  EXPECT_EQ(bookings[1].kind, PhoneAlertKind::alarm);
  EXPECT_EQ(bookings[2].kind, PhoneAlertKind::notification);
}

TEST(PhoneAlertBooker, EmptyPlanAndUnusableTimesBookNothing) {
  EXPECT_TRUE(bookStandard({}).empty());
  PlannedAlert broken = alertIn(600);
  // A NaN fire date here, or a NaN now on the last line, yields no bookings.
  broken.fireDate = Date{std::nan("")};
  EXPECT_TRUE(bookStandard({broken}).empty());
  EXPECT_TRUE(PhoneAlertBooker::book({alertIn(600)}, Date{std::nan("")}, true, 20, 50).empty());
}

TEST(PhoneAlertBooker, ChangesCompareKeysOnly) {
  MeetingEvent event = meeting("abc", Date::fromUnix(400));
  PhoneAlertBooking first{event, Date::fromUnix(100.2), PhoneAlertKind::alarm};
  PhoneAlertBooking sameSecond{event, Date::fromUnix(100.9), PhoneAlertKind::notification};
  PhoneAlertBooking later{event, Date::fromUnix(101.0), PhoneAlertKind::alarm};
  // 100.9 s truncates to the same key as 100.2 s.
  EXPECT_EQ(sameSecond.key(), "abc|100");
  EXPECT_EQ(later.key(), "abc|101");

  using Changes = PhoneAlertBooker::Changes;
  struct Case {
    const char* name;
    std::set<std::string> booked;
    std::vector<PhoneAlertBooking> wanted;
    Changes expected;
  };
  PhoneAlertBooking firstAsNotification = first;
  firstAsNotification.kind = PhoneAlertKind::notification;
  // Changes lists bookings to add in wanted order and keys to remove. A changed kind under the
  // same key counts as no change, and two wanted bookings sharing an unbooked key are both listed
  // for adding.
  const Case cases[] = {
      {"nothing booked", {}, {later, first}, {{later, first}, {}}},
      {"nothing wanted", {"abc|100", "x|5"}, {}, {{}, {"abc|100", "x|5"}}},
      {"same keys, kind changed", {"abc|100", "abc|101"}, {firstAsNotification, later}, {{}, {}}},
      {"one in, one out", {"abc|100", "gone|7"}, {first, later}, {{later}, {"gone|7"}}},
      {"shared key listed twice", {}, {first, sameSecond}, {{first, sameSecond}, {}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PhoneAlertBooker::changes(c.booked, c.wanted), c.expected) << c.name;
}
