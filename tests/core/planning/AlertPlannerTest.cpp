/*
 * Tests AlertPlanner, which turns calendar events into dated alerts with a display style. The fire
 * date is the start minus the lead, from the calendar rule or the global setting. A fire date
 * already passed becomes now, but only until 300 s after the start. Snoozes, handled ids, mutes,
 * disabled calendars, working hours judged at the start, and pauses then decide whether and when
 * each event alerts. Plans are ordered stably by fire date, start and id; due and next select from
 * that order.
 */
#include "core/planning/AlertPlanner.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

// Holds the planner inputs that tests change case by case and always plans in UTC.
struct Planner {
  AlertSettings settings;
  std::map<std::string, Date> snoozedUntil;
  std::set<std::string> handled;

  std::vector<PlannedAlert> plan(const std::vector<MeetingEvent>& events, Date now) const {
    return AlertPlanner::plan(events, settings, now, snoozedUntil, handled, utc());
  }
  /// The fire date of the single event's plan, or none when it gets no plan.
  std::optional<Date> fireDate(const MeetingEvent& event, Date now) const {
    auto planned = plan({event}, now);
    if (planned.empty())
      return std::nullopt;
    // Also fails the test if a single event ever produced more than one plan.
    EXPECT_EQ(planned.size(), 1u);
    return planned.front().fireDate;
  }
};

std::vector<std::string> planIds(const std::vector<PlannedAlert>& planned) {
  std::vector<std::string> ids;
  for (const PlannedAlert& alert : planned)
    ids.push_back(alert.event.id);
  return ids;
}

}  // namespace

TEST(AlertPlanner, FireDateFollowsTheLeadAndTheLateGrace) {
  // Global lead 60 s, meeting at 10:00. A fire date that has come or passed alerts at `now`
  // until 300 s after the start, then never.
  struct Case {
    const char* name;
    double nowFromStart;
    std::optional<double> fireFromStart;
  };
  // With the 60 s global lead, a fire date not yet reached is start − 60. Once passed it becomes
  // now, up to and including 300 s after the start; at 301 s there is no plan.
  const Case cases[] = {
      {"two minutes ahead", -120, -60},          {"exactly at the fire date", -60, -60},
      {"between fire date and start", -30, -30}, {"at the start", 0, 0},
      {"last second of the grace", 300, 300},    {"one second after the grace", 301, std::nullopt},
  };
  Planner planner;
  MeetingEvent event = meeting("m", at(10, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fire = planner.fireDate(event, event.start + c.nowFromStart);
    ASSERT_EQ(fire.has_value(), c.fireFromStart.has_value());
    if (fire) {
      EXPECT_EQ(*fire, event.start + *c.fireFromStart);
    }
  }
}

TEST(AlertPlanner, PlanCarriesTheEventAndTheStyleOfItsCalendar) {
  Planner planner;
  // The rule's values are style, lead in seconds, and automatic joining.
  planner.settings.calendarRules["quiet"] = CalendarRule{CalendarAlertStyle::bannerOnly, 300, false};
  MeetingEvent loud = meeting("loud", at(10, 0));
  MeetingEvent quiet = inCalendar(meeting("quiet", at(11, 0)), "quiet");

  // The loud meeting uses the global 60 s lead and the default full-screen style. The plans come
  // back ordered by fire date.
  auto planned = planner.plan({loud, quiet}, at(9, 0));

  ASSERT_EQ(planned.size(), 2u);
  EXPECT_EQ(planned[0], (PlannedAlert{loud, at(9, 59), CalendarAlertStyle::fullScreen}));
  // The rule's lead sets the fire date as well.
  EXPECT_EQ(planned[1], (PlannedAlert{quiet, at(10, 55), CalendarAlertStyle::bannerOnly}));
}

TEST(AlertPlanner, FinishedMeetingNeverAlertsEvenWhenSnoozed) {
  Planner planner;
  MeetingEvent event = meeting("m", at(9, 0), 60);
  planner.snoozedUntil["m"] = at(10, 5);
  // The end is a hard cut-off even while a snooze is set: no plan at the end itself, one plan a
  // second before it.
  EXPECT_FALSE(planner.fireDate(event, event.end));
  EXPECT_TRUE(planner.fireDate(event, event.end - 1));
}

TEST(AlertPlanner, SnoozeBeatsWorkingHoursTheLeadAndTheGrace) {
  Planner planner;
  planner.settings.workingHoursEnabled = true;
  planner.settings.workStartMinutes = 12 * 60;
  planner.settings.workEndMinutes = 18 * 60;
  // The calendar's 900 s lead and working hours of 12:00 to 18:00 would both exclude the meeting
  // without a snooze.
  planner.settings.calendarRules["work"] = CalendarRule{CalendarAlertStyle::fullScreen, 900, false};
  // Started 20 minutes ago, outside working hours, long past its grace; still running.
  MeetingEvent event = meeting("m", at(9, 40), 60);
  Date now = at(10, 0);
  ASSERT_FALSE(planner.fireDate(event, now));

  planner.snoozedUntil["m"] = at(10, 5);
  // A future snooze end is used as the fire date. A snooze end already passed fires at now,
  // ignoring the 300 s grace.
  EXPECT_EQ(planner.fireDate(event, now), at(10, 5));
  planner.snoozedUntil["m"] = at(9, 58);
  EXPECT_EQ(planner.fireDate(event, now), now);
}

TEST(AlertPlanner, SkippedEvents) {
  struct Case {
    const char* name;
    void (*prepare)(Planner&, MeetingEvent&);
  };
  // Each case alone must leave no plan. A handled id wins over a snooze, and non-finite start or
  // end values are refused.
  const Case cases[] = {
      {"handled, even with a snooze",
       [](Planner& p, MeetingEvent& e) {
         p.handled.insert(e.id);
         p.snoozedUntil[e.id] = at(9, 30);
       }},
      {"muted", [](Planner& p, MeetingEvent& e) { p.settings.toggleMute(e); }},
      {"calendar switched off",
       [](Planner& p, MeetingEvent& e) { p.settings.disabledCalendarIDs.insert(e.calendarID); }},
      {"declined", [](Planner&, MeetingEvent& e) { e.attendeeStatus = AttendeeStatus::declined; }},
      {"all-day", [](Planner&, MeetingEvent& e) { e.isAllDay = true; }},
      {"starts outside working hours although it fires inside them",
       [](Planner& p, MeetingEvent& e) {
         p.settings.workingHoursEnabled = true;
         p.settings.workEndMinutes = 10 * 60;  // 09:00 to 10:00
         // The 600 s lead makes the alert fire at 09:50 inside working hours. The start at 10:00
         // sits on the exclusive end of the hours, so the event is skipped.
         p.settings.calendarRules[e.calendarID] = CalendarRule{CalendarAlertStyle::fullScreen, 600, false};
       }},
      {"start not a number",
       [](Planner&, MeetingEvent& e) { e.start = Date{std::numeric_limits<double>::quiet_NaN()}; }},
      {"end infinite", [](Planner&, MeetingEvent& e) { e.end = Date{std::numeric_limits<double>::infinity()}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Planner planner;
    MeetingEvent event = meeting("m", at(10, 0));
    c.prepare(planner, event);
    EXPECT_TRUE(planner.plan({event}, at(9, 0)).empty());
  }
}

TEST(AlertPlanner, WorkingHoursAreJudgedAtTheStart) {
  Planner planner;
  planner.settings.workingHoursEnabled = true;  // 09:00 to 18:00, Monday to Friday
  planner.settings.leadTimeSeconds = 600;
  EXPECT_EQ(planner.fireDate(meeting("nine", at(9, 0)), at(8, 0)), at(8, 50));
  // A start at exactly the end of working hours is outside them, and the Saturday meeting gets no
  // plan at all.
  EXPECT_FALSE(planner.fireDate(meeting("six", at(18, 0)), at(8, 0)));
  EXPECT_FALSE(planner.fireDate(meeting("saturday", at(10, 0, 0, 14)), at(8, 0, 0, 14)));
}

TEST(AlertPlanner, PauseDropsAlertsThatWouldFireInsideIt) {
  struct Case {
    const char* name;
    Date start;
    std::optional<Date> snoozeEnd;
    bool planned;
  };
  // Paused until 10:30; lead 60 s; now 10:00.
  const Case cases[] = {
      {"fires at 10:29", at(10, 30), std::nullopt, false},
      {"fires at 10:30", at(10, 31), std::nullopt, true},
      {"snooze ends inside the pause", at(9, 50), at(10, 20), false},
      {"snooze ends with the pause", at(9, 50), at(10, 30), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Planner planner;
    planner.settings.pausedUntil = at(10, 30);
    if (c.snoozeEnd)
      planner.snoozedUntil["m"] = *c.snoozeEnd;
    EXPECT_EQ(planner.fireDate(meeting("m", c.start, 60), at(10, 0)).has_value(), c.planned);
  }
}

TEST(AlertPlanner, PausedAlertIsDroppedNotPostponed) {
  Planner planner;
  planner.settings.pausedUntil = at(10, 30);
  MeetingEvent early = meeting("early", at(10, 20));  // fires 10:19, inside the pause
  MeetingEvent late = meeting("late", at(10, 28));    // fires 10:27, inside the pause
  EXPECT_TRUE(planner.plan({early, late}, at(10, 0)).empty());

  // Once the pause is over and cleared, only a meeting within its late grace comes back.
  planner.settings.pausedUntil.reset();
  // At 10:30 "early" started ten minutes ago, past the 300 s grace. "late" started two minutes
  // ago, inside it, so it fires at now.
  auto planned = planner.plan({early, late}, at(10, 30));
  EXPECT_EQ(planIds(planned), std::vector<std::string>{"late"});
  EXPECT_EQ(planned.front().fireDate, at(10, 30));

  // A pause that has already passed changes nothing that fires from now on.
  planner.settings.pausedUntil = at(9, 0);
  // Fire date 10:59 with the 60 s lead, unaffected by the 09:00 pause.
  EXPECT_EQ(planner.fireDate(meeting("m", at(11, 0)), at(10, 0)), at(10, 59));
}

TEST(AlertPlanner, SortsByFireDateThenStartThenId) {
  Planner planner;
  planner.settings.calendarRules["long"] = CalendarRule{CalendarAlertStyle::fullScreen, 300, false};
  // All fire at 10:00: "late" starts 10:05 with a 300 s lead, the others start at 10:01.
  std::vector<MeetingEvent> events = {
      meeting("z-later", at(10, 30)), inCalendar(meeting("late", at(10, 5)), "long"),
      meeting("a", at(10, 1)),        meeting("B", at(10, 1)),
      meeting("\xC3\xA9", at(10, 1)),  // é, composed
      meeting("f", at(10, 1)),
  };
  auto planned = planner.plan(events, at(9, 0));
  // Upper-case B sorts before a; é (U+00E9) after every ASCII letter.
  EXPECT_EQ(planIds(planned), (std::vector<std::string>{"B", "a", "f", "\xC3\xA9", "late", "z-later"}));

  // Reversed input must give the same order, so ties are settled by the keys and not by input
  // position.
  std::reverse(events.begin(), events.end());
  EXPECT_EQ(planner.plan(events, at(9, 0)), planned);
}

TEST(AlertPlanner, EqualKeysKeepInputOrder) {
  Planner planner;
  MeetingEvent first = meeting("same", at(10, 0));
  MeetingEvent second = first;
  second.title = "Second copy";
  // With identical fire date, start and id, the sort is stable and keeps the input order.
  auto planned = planner.plan({first, second}, at(9, 0));
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_EQ(planned[0].event.title, first.title);
  EXPECT_EQ(planned[1].event.title, "Second copy");
}

TEST(AlertPlanner, DueAndNext) {
  Planner planner;
  // Fire dates 09:59 (late, so planned at now), 10:00 and 10:01 at now 10:00.
  std::vector<MeetingEvent> events = {meeting("c", at(10, 2)), meeting("a", at(10, 0)), meeting("b", at(10, 1))};
  Date now = at(10, 0);
  // due keeps plans whose fire date is at or before now: "a" fired late at 09:59 and "b" fires at
  // 10:00. next is the first plan in sort order.
  auto due = AlertPlanner::due(events, planner.settings, now, planner.snoozedUntil, planner.handled, utc());
  EXPECT_EQ(planIds(due), (std::vector<std::string>{"a", "b"}));

  auto next = AlertPlanner::next(events, planner.settings, now, planner.snoozedUntil, planner.handled, utc());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->event.id, "a");
  EXPECT_EQ(AlertPlanner::next({}, planner.settings, now, {}, {}, utc()), std::nullopt);
  // At 09:00 nothing has reached its fire date yet.
  EXPECT_TRUE(AlertPlanner::due(events, planner.settings, at(9, 0), {}, {}, utc()).empty());
}
