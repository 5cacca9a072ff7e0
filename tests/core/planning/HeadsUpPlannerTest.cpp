/*
 * Tests AlertPlanner::headsUps, which plans the early banners shown before a meeting's full-screen
 * alert. A small helper struct holds the settings plus the sets of shown banner keys and handled
 * meeting ids, and returns either the planned banners or just their keys. A banner's key is the
 * event id and the lead in seconds joined by a bar. Keys already in the shown set are not planned
 * again.
 */
#include "core/planning/AlertPlanner.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

// Holds the inputs that persist between plans, so a case can change just one of them before
// calling plan.
struct HeadsUpPlanner {
  AlertSettings settings;
  std::set<std::string> shown;
  std::set<std::string> handled;

  std::vector<PlannedHeadsUp> plan(const std::vector<MeetingEvent>& events, Date now) const {
    return AlertPlanner::headsUps(events, settings, now, shown, handled, utc());
  }
  // Reduces a plan to its keys in planned order, which is what most cases check.
  std::vector<std::string> keys(const std::vector<MeetingEvent>& events, Date now) const {
    std::vector<std::string> result;
    for (const PlannedHeadsUp& banner : plan(events, now))
      result.push_back(banner.key());
    return result;
  }
};

using Keys = std::vector<std::string>;

}  // namespace

TEST(HeadsUpPlanner, KeyIsIdAndLead) {
  EXPECT_EQ((PlannedHeadsUp{meeting("abc", at(10, 0)), 600, at(9, 50)}).key(), "abc|600");
}

// Default settings have no heads-up leads, so no banner is planned.
TEST(HeadsUpPlanner, NoLeadsNoBanners) {
  HeadsUpPlanner planner;
  EXPECT_TRUE(planner.plan({meeting("m", at(10, 0))}, at(9, 0)).empty());
}

// A lead that appears twice yields one banner. Both 600 and 300 exceed the default full-screen
// lead, and each banner fires at the start minus its lead, at 09:50 and 09:55.
TEST(HeadsUpPlanner, OneBannerPerDistinctLeadLongerThanTheFullScreenLead) {
  HeadsUpPlanner planner;
  planner.settings.headsUpSeconds = {600, 600, 300};
  MeetingEvent event = meeting("m", at(10, 0));
  auto banners = planner.plan({event}, at(9, 0));
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0], (PlannedHeadsUp{event, 600, at(9, 50)}));
  EXPECT_EQ(banners[1], (PlannedHeadsUp{event, 300, at(9, 55)}));
}

// With a 600-second full-screen lead on the calendar, a lead equal to it or shorter plans nothing,
// because the full-screen alert would come first. 601 is enough.
TEST(HeadsUpPlanner, LeadMustExceedTheFullScreenLead) {
  struct Case {
    std::vector<int> headsUp;
    Keys expected;
  };
  const Case cases[] = {
      {{600}, {}},
      {{300, 600}, {}},
      {{900}, {"m|900"}},
      {{601, 599}, {"m|601"}},
  };
  for (const Case& c : cases) {
    HeadsUpPlanner planner;
    planner.settings.calendarRules["work"] = CalendarRule{CalendarAlertStyle::fullScreen, 600, false};
    planner.settings.headsUpSeconds = c.headsUp;
    EXPECT_EQ(planner.keys({meeting("m", at(10, 0))}, at(9, 0)), c.expected);
  }
}

// The fire time is 09:50. The banner is still planned up to 60 seconds after that and is dropped
// at 61, however early now is.
TEST(HeadsUpPlanner, BannerStaysPlannedForSixtySecondsAfterItsFireDate) {
  struct Case {
    double nowFromFire;
    bool planned;
  };
  const Case cases[] = {{-3600, true}, {0, true}, {60, true}, {61, false}};
  HeadsUpPlanner planner;
  planner.settings.headsUpSeconds = {600};
  MeetingEvent event = meeting("m", at(10, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nowFromFire);
    EXPECT_EQ(planner.plan({event}, at(9, 50) + c.nowFromFire).size(), c.planned ? 1u : 0u);
  }
}

// Only the shown key m|600 is skipped; the 300-second lead of the same meeting is still planned.
TEST(HeadsUpPlanner, ShownBannerIsNotPlannedAgainButOtherLeadsAre) {
  HeadsUpPlanner planner;
  planner.settings.headsUpSeconds = {300, 600};
  planner.shown = {"m|600"};
  EXPECT_EQ(planner.keys({meeting("m", at(10, 0))}, at(9, 50)), Keys{"m|300"});
}

// Each case stops the banner one way. The meeting starts at now, its id is handled, it is muted,
// its calendar is disabled, or working hours begin at 11:00 and the 10:00 meeting falls before
// them.
TEST(HeadsUpPlanner, SkippedMeetings) {
  struct Case {
    const char* name;
    void (*prepare)(HeadsUpPlanner&, MeetingEvent&);
  };
  const Case cases[] = {
      {"starts now", [](HeadsUpPlanner&, MeetingEvent& e) { e.start = at(9, 0); }},
      {"handled", [](HeadsUpPlanner& p, MeetingEvent& e) { p.handled.insert(e.id); }},
      {"muted", [](HeadsUpPlanner& p, MeetingEvent& e) { p.settings.toggleMute(e); }},
      {"excluded", [](HeadsUpPlanner& p, MeetingEvent& e) { p.settings.disabledCalendarIDs.insert(e.calendarID); }},
      {"outside working hours",
       [](HeadsUpPlanner& p, MeetingEvent&) {
         p.settings.workingHoursEnabled = true;
         p.settings.workStartMinutes = 11 * 60;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadsUpPlanner planner;
    planner.settings.headsUpSeconds = {600};
    MeetingEvent event = meeting("m", at(10, 0));
    c.prepare(planner, event);
    EXPECT_TRUE(planner.plan({event}, at(9, 0)).empty());
  }
}

// A pause until 10:30 drops the banner that fires during it, but keeps the one that fires exactly
// at its end.
TEST(HeadsUpPlanner, PauseDropsBannersFiringInsideIt) {
  HeadsUpPlanner planner;
  planner.settings.headsUpSeconds = {600};
  planner.settings.pausedUntil = at(10, 30);
  // Banners fire at 10:29 and 10:30.
  EXPECT_EQ(planner.keys({meeting("early", at(10, 39)), meeting("onTime", at(10, 40))}, at(10, 0)), Keys{"onTime|600"});
}

TEST(HeadsUpPlanner, SortsByFireDateThenKeyAsText) {
  HeadsUpPlanner planner;
  planner.settings.headsUpSeconds = {600, 1200};
  // At 09:40 four banners fire: a|1200, b|1200, x|1200 and, from the second event with the
  // id x, x|600, which sorts after x|1200 because keys compare as text.
  std::vector<MeetingEvent> events = {meeting("b", at(10, 0)), meeting("a", at(10, 0)), meeting("x", at(10, 0)),
                                      meeting("x", at(9, 50))};
  // The x starting at 09:50 fires its 1200-second lead at 09:30, before anything else. The
  // 600-second leads of the 10:00 meetings fire last, at 09:50. Equal keys such as x|1200 appear
  // once per event.
  EXPECT_EQ(planner.keys(events, at(9, 0)),
            (Keys{"x|1200", "a|1200", "b|1200", "x|1200", "x|600", "a|600", "b|600", "x|600"}));
}
