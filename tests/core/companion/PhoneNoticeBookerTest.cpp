/*
 * Tests how PhoneNoticeBooker fits daily previews and heads-up notices into the room the phone
 * alert bookings leave, and how it orders them. Previews take that room before heads-ups, and
 * previews have set due times and content. A heads-up must fire before its event's first booked
 * alert, and events marked handled get none. Day builds its plan through AlertPlanner and
 * PhoneAlertBooker, so the notice booker receives the real alert bookings for its events.
 */
#include "core/companion/PhoneNoticeBooker.h"

#include "core/companion/PhoneAlertBooker.h"
#include "core/planning/AlertPlanner.h"
#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

using Keys = std::vector<std::string>;

Keys keysOf(const std::vector<PhoneNotice>& notices) {
  Keys keys;
  for (const PhoneNotice& notice : notices)
    keys.push_back(notice.key);
  return keys;
}

/// `count` alert bookings of events nobody plans heads-ups for.
std::vector<PhoneAlertBooking> fillerBookings(int count) {
  // Filler events fire on the 11th at 19:00 plus i seconds and are not among Day's events, so they
  // only use up room.
  std::vector<PhoneAlertBooking> bookings;
  for (int i = 0; i < count; ++i)
    bookings.push_back(
        {meeting("filler" + std::to_string(i), at(20, 0, 0, 11)), at(19, 0, i, 11), PhoneAlertKind::notification});
  return bookings;
}

/// Previews on (due 08:30), a 15-minute heads-up, a meeting at 10:00 on the 9th and the 10th.
struct Day {
  AlertSettings settings;
  std::vector<MeetingEvent> events = {meeting("today", at(10, 0)), meeting("tomorrow", at(10, 0, 0, 10))};

  Day() {
    settings.dailyPreviewEnabled = true;
    settings.headsUpSeconds = {900};
  }

  std::vector<PhoneAlertBooking> alertBookings(Date now) const {
    auto plan = AlertPlanner::plan(events, settings, now, {}, {}, utc());
    return PhoneAlertBooker::book(plan, now, true, PhoneAlertBooker::maxAlarms, PhoneAlertBooker::maxNotifications);
  }
  std::vector<PhoneNotice> book(Date now, const std::vector<PhoneAlertBooking>& bookings) const {
    // No event ids are marked handled here.
    return PhoneNoticeBooker::book(events, settings, bookings, now, {}, utc());
  }
};

}  // namespace

TEST(PhoneNoticeBooker, RoomIsWhatTheAlertsLeave) {
  struct Case {
    int alerts;
    int room;
  };
  // Room is 12 up to 50 alerts, then drops by one for each extra alert until 62 alerts leave none,
  // as in min(12, max(0, 62 − alerts)); a negative count gets the full 12.
  const Case cases[] = {{0, 12}, {50, 12}, {51, 11}, {55, 7}, {61, 1}, {62, 0}, {64, 0}, {1000, 0}, {-3, 12}};
  for (const Case& c : cases)
    EXPECT_EQ(PhoneNoticeBooker::room(c.alerts), c.room) << c.alerts;
}

TEST(PhoneNoticeBooker, PreviewsFirstThenHeadsUpsInTheRoomLeft) {
  Day day;
  const Date now = at(7, 0);
  auto realBookings = day.alertBookings(now);
  // Each of the two meetings has one booked alert.
  ASSERT_EQ(realBookings.size(), 2u);

  auto with = [&](int filler) {
    auto bookings = fillerBookings(filler);
    bookings.insert(bookings.end(), realBookings.begin(), realBookings.end());
    return bookings;
  };
  struct Case {
    const char* name;
    int filler;
    bool previews;
    Keys expected;
  };
  // The alert count is the filler plus the 2 real bookings, so 59 filler gives 61 alerts and room
  // 1, 58 gives room 2 and 57 gives room 3. Within the room, previews are chosen first and then
  // the earliest heads-ups, and the result is listed in fire-date order.
  const Case cases[] = {
      {"plenty of room",
       0,
       true,
       {"preview|2026-03-09", "headsup|today|900", "preview|2026-03-10", "headsup|tomorrow|900"}},
      {"room 1: today's preview only", 59, true, {"preview|2026-03-09"}},
      {"room 2: both previews", 58, true, {"preview|2026-03-09", "preview|2026-03-10"}},
      {"room 3: one heads-up after the previews",
       57,
       true,
       {"preview|2026-03-09", "headsup|today|900", "preview|2026-03-10"}},
      {"no room", 60, true, {}},
      {"previews off: heads-ups take the room", 58, false, {"headsup|today|900", "headsup|tomorrow|900"}},
  };
  for (const Case& c : cases) {
    // Each case works on a copy, so every case starts from the same settings.
    Day variant = day;
    variant.settings.dailyPreviewEnabled = c.previews;
    EXPECT_EQ(keysOf(variant.book(now, with(c.filler))), c.expected) << c.name;
  }
}

TEST(PhoneNoticeBooker, PreviewIsTheContentShownAtItsDueTime) {
  Day day;
  auto notices = PhoneNoticeBooker::previews(day.events, day.settings, at(7, 0), utc());
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].key, "preview|2026-03-09");
  // The fire date is the 08:30 due time, and the content equals what DailyPreview computes for
  // that moment.
  EXPECT_EQ(notices[0].fireDate, at(8, 30));
  EXPECT_EQ(notices[0].content,
            PhoneNotice::Content{*DailyPreview::content(day.events, day.settings, at(8, 30), std::nullopt, utc())});
  EXPECT_EQ(notices[1].key, "preview|2026-03-10");
  EXPECT_EQ(notices[1].fireDate, at(8, 30, 0, 10));
  const auto& tomorrow = std::get<DailyPreview::Content>(notices[1].content);
  // Tomorrow's preview lists only tomorrow's single meeting.
  EXPECT_EQ(tomorrow.count, 1);
  ASSERT_EQ(tomorrow.rows.size(), 1u);
  EXPECT_EQ(tomorrow.rows[0].title, "Meeting tomorrow");

  // Booked again later the same day, today's preview keeps its key.
  EXPECT_EQ(keysOf(PhoneNoticeBooker::previews(day.events, day.settings, at(8, 0), utc())),
            (Keys{"preview|2026-03-09", "preview|2026-03-10"}));
}

TEST(PhoneNoticeBooker, PreviewNeedsTheBookingLeadAndAMeeting) {
  Day day;
  struct Case {
    const char* name;
    Date now;
    std::vector<MeetingEvent> events;
    Keys expected;
  };
  // A preview is booked only when its due time is at least 5 s after now, exactly 5 s included,
  // and only for a day that has a meeting.
  const Case cases[] = {
      {"exactly 5 s ahead", at(8, 29, 55), day.events, {"preview|2026-03-09", "preview|2026-03-10"}},
      {"4 s ahead", at(8, 29, 56), day.events, {"preview|2026-03-10"}},
      {"passed", at(12, 0), day.events, {"preview|2026-03-10"}},
      {"nothing tomorrow", at(7, 0), {day.events[0]}, {"preview|2026-03-09"}},
      {"nothing at all", at(7, 0), {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keysOf(PhoneNoticeBooker::previews(c.events, day.settings, c.now, utc())), c.expected) << c.name;

  day.settings.dailyPreviewEnabled = false;
  EXPECT_TRUE(PhoneNoticeBooker::previews(day.events, day.settings, at(7, 0), utc()).empty());
}

TEST(PhoneNoticeBooker, EmptyPreviewDayLeavesItsRoomToHeadsUps) {
  Day day;
  day.events = {meeting("today", at(10, 0)), meeting("later", at(11, 0))};
  const Date now = at(7, 0);
  auto bookings = fillerBookings(58);
  auto real = day.alertBookings(now);
  bookings.insert(bookings.end(), real.begin(), real.end());
  // Both meetings are today, so tomorrow has no preview; 58 filler plus 2 alerts leave room 2, and
  // the slot tomorrow's preview would take goes to the earlier heads-up.
  EXPECT_EQ(keysOf(day.book(now, bookings)), (Keys{"preview|2026-03-09", "headsup|today|900"}));
}

TEST(PhoneNoticeBooker, HeadsUpMustComeBeforeTheFirstBookedAlert) {
  const Date now = at(9, 0);
  MeetingEvent event = meeting("abc", at(10, 0));
  auto booking = [&](Date fire) { return PhoneAlertBooking{event, fire, PhoneAlertKind::alarm}; };
  // The lead is the number of seconds between the event start and the banner's fire date.
  auto banner = [&](Date fire) { return PlannedHeadsUp{event, static_cast<int>(event.start - fire), fire}; };
  struct Case {
    const char* name;
    std::vector<PhoneAlertBooking> bookings;
    Date bannerFire;
    bool booked;
  };
  // A heads-up is booked only when its event has a booked alert, it fires strictly before the
  // earliest such alert, and it fires at least 5 s after now.
  const Case cases[] = {
      {"a second before the alert", {booking(at(9, 59))}, at(9, 58, 59), true},
      {"same moment as the alert", {booking(at(9, 59))}, at(9, 59), false},
      {"after the alert", {booking(at(9, 59))}, at(9, 59, 30), false},
      {"the earliest booking counts", {booking(at(9, 59)), booking(at(9, 30))}, at(9, 45), false},
      {"no booked alert", {}, at(9, 45), false},
      {"exactly 5 s ahead", {booking(at(9, 59))}, at(9, 0, 5), true},
      {"4 s ahead", {booking(at(9, 59))}, at(9, 0, 4), false},
  };
  for (const Case& c : cases) {
    auto notices = PhoneNoticeBooker::headsUps({banner(c.bannerFire)}, c.bookings, now);
    ASSERT_EQ(notices.size(), c.booked ? 1u : 0u) << c.name;
    if (c.booked) {
      EXPECT_EQ(notices[0].fireDate, c.bannerFire);
      // The notice key is "headsup|" followed by the planned heads-up's own key.
      EXPECT_EQ(notices[0].key, "headsup|" + banner(c.bannerFire).key());
      EXPECT_EQ(notices[0].content,
                (PhoneNotice::Content{PhoneNotice::HeadsUp{event, banner(c.bannerFire).leadSeconds}}));
    }
  }
}

TEST(PhoneNoticeBooker, HeadsUpsSortByFireDateThenKey) {
  const Date now = at(9, 0);
  MeetingEvent a = meeting("a", at(10, 0));
  MeetingEvent b = meeting("b", at(10, 0));
  std::vector<PhoneAlertBooking> bookings = {{a, at(9, 59), PhoneAlertKind::alarm},
                                             {b, at(9, 59), PhoneAlertKind::alarm}};
  std::vector<PlannedHeadsUp> planned = {{b, 900, at(9, 45)}, {a, 1800, at(9, 30)}, {a, 900, at(9, 45)}};
  // a|1800 fires first, at 09:30; the two 09:45 notices tie on fire date and are ordered by key.
  EXPECT_EQ(keysOf(PhoneNoticeBooker::headsUps(planned, bookings, now)),
            (Keys{"headsup|a|1800", "headsup|a|900", "headsup|b|900"}));
}

TEST(PhoneNoticeBooker, HeadsUpComesBeforeAPreviewOfTheSameMoment) {
  Day day;
  // A heads-up 15 minutes ahead of 08:45 fires at 08:30 with today's preview.
  day.events = {meeting("early", at(8, 45))};
  const Date now = at(7, 0);
  auto notices = day.book(now, day.alertBookings(now));
  // At the same fire date, the heads-up is listed ahead of the preview.
  EXPECT_EQ(keysOf(notices), (Keys{"headsup|early|900", "preview|2026-03-09"}));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].fireDate, notices[1].fireDate);
}

TEST(PhoneNoticeBooker, HandledEventsGetNoHeadsUp) {
  Day day;
  day.settings.dailyPreviewEnabled = false;
  const Date now = at(7, 0);
  // Events whose ids are in the handled set, here "today", get no heads-up notice.
  auto notices = PhoneNoticeBooker::book(day.events, day.settings, day.alertBookings(now), now, {"today"}, utc());
  EXPECT_EQ(keysOf(notices), (Keys{"headsup|tomorrow|900"}));
}
