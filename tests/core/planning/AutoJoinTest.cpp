/*
 * Tests AutoJoin::plan, which picks at most one meeting to join automatically, reports the others
 * in the join window as passed over, and gives the next candidate start still ahead. A candidate
 * needs a join link and a calendar rule that allows auto-join. It must not be handled, passed over
 * before, muted, declined, a reminder or all-day. Its start must also fall outside any pause and
 * inside working hours. A candidate can be joined from its start to 60 s after it. Among several,
 * the earliest alert instant wins, then the earlier start, then the smaller id.
 */
#include "core/planning/AutoJoin.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

struct Joiner {
  AlertSettings settings;
  std::set<std::string> handled;
  std::set<std::string> passedOver;

  // The rule for "work" allows auto-join and sets no lead, so the global lead applies.
  Joiner() { settings.calendarRules["work"] = CalendarRule{CalendarAlertStyle::fullScreen, std::nullopt, true}; }
  AutoJoinPlan plan(const std::vector<MeetingEvent>& events, Date now) const {
    return AutoJoin::plan(events, settings, now, handled, passedOver, utc());
  }
};

/// A meeting with a join link in the auto-joining calendar "work".
MeetingEvent joinable(std::string id, Date start) {
  MeetingEvent event = meeting(std::move(id), start);
  event.joinLink = videoLink();
  return event;
}

}  // namespace

TEST(AutoJoin, JoinsWithinSixtySecondsOfTheStart) {
  struct Case {
    double nowFromStart;
    bool joined;
    bool nextStartIsTheMeeting;
  };
  // At −10 s nothing is joined and the meeting is the next start. From 0 through 60 s it is
  // joined, and since it has started it is no longer reported as next. At 61 s it is neither
  // joined nor next.
  const Case cases[] = {
      {-10, false, true},
      {0, true, false},
      {60, true, false},
      {61, false, false},
  };
  Joiner joiner;
  MeetingEvent event = joinable("m", at(10, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nowFromStart);
    AutoJoinPlan plan = joiner.plan({event}, event.start + c.nowFromStart);
    EXPECT_EQ(plan.join.has_value(), c.joined);
    EXPECT_TRUE(plan.passedOver.empty());
    EXPECT_EQ(plan.nextStart, c.nextStartIsTheMeeting ? std::optional<Date>(event.start) : std::nullopt);
  }
}

TEST(AutoJoin, EarliestAlertWinsAndTheOthersArePassedOver) {
  Joiner joiner;
  joiner.settings.calendarRules["early"] = CalendarRule{CalendarAlertStyle::fullScreen, 300, true};
  MeetingEvent global = joinable("a-global", at(10, 0));
  MeetingEvent early = inCalendar(joinable("z-early", at(10, 0)), "early");
  MeetingEvent later = joinable("later", at(10, 30));

  // At 10:00:30 both 10:00 meetings are within their window. "z-early" alerts at 09:55 with its
  // 300 s lead, before "a-global" at 09:59, despite the id order. "later" has not started and
  // becomes the next start.
  AutoJoinPlan plan = joiner.plan({global, early, later}, at(10, 0, 30));

  EXPECT_EQ(plan.join, early);  // its alert instant, 09:55, comes first
  EXPECT_EQ(plan.passedOver, std::vector<MeetingEvent>{global});
  EXPECT_EQ(plan.nextStart, at(10, 30));
}

TEST(AutoJoin, EqualAlertInstantsGoByStartThenId) {
  Joiner joiner;
  joiner.settings.calendarRules["long"] = CalendarRule{CalendarAlertStyle::fullScreen, 120, true};
  // All alert at 09:59: b and a start at 10:00 with the global lead; c at 10:01 with 120 s.
  MeetingEvent c = inCalendar(joinable("c", at(10, 1)), "long");
  // At 10:01, "c" is at 0 s and "a"/"b" at 60 s, so all three are in the window with equal alert
  // instants. The earlier start puts "a" and "b" ahead of "c", and the id then picks "a".
  AutoJoinPlan plan = joiner.plan({c, joinable("b", at(10, 0)), joinable("a", at(10, 0))}, at(10, 1));
  ASSERT_TRUE(plan.join);
  EXPECT_EQ(plan.join->id, "a");
  EXPECT_EQ(idsOf(plan.passedOver), (std::vector<std::string>{"b", "c"}));
}

TEST(AutoJoin, NonCandidatesAreNeitherJoinedNorCounted) {
  struct Case {
    const char* name;
    void (*prepare)(Joiner&, MeetingEvent&);
  };
  // Each case must yield an empty plan both at the start and an hour earlier, so a non-candidate
  // neither joins nor appears as the next start.
  const Case cases[] = {
      {"handled", [](Joiner& j, MeetingEvent& e) { j.handled.insert(e.id); }},
      {"passed over before", [](Joiner& j, MeetingEvent& e) { j.passedOver.insert(e.id); }},
      {"muted", [](Joiner& j, MeetingEvent& e) { j.settings.toggleMute(e); }},
      {"excluded", [](Joiner&, MeetingEvent& e) { e.attendeeStatus = AttendeeStatus::declined; }},
      {"reminder",
       [](Joiner& j, MeetingEvent& e) {
         j.settings.remindersEnabled = true;
         e.isReminder = true;
       }},
      {"all-day",
       [](Joiner& j, MeetingEvent& e) {
         j.settings.includeAllDayEvents = true;
         e.isAllDay = true;
       }},
      {"no join link", [](Joiner&, MeetingEvent& e) { e.joinLink.reset(); }},
      {"calendar without a stored rule", [](Joiner&, MeetingEvent& e) { e.calendarID = "other"; }},
      {"rule without automatic join",
       [](Joiner& j, MeetingEvent& e) { j.settings.calendarRules[e.calendarID].autoJoin = false; }},
      {"starts during a pause", [](Joiner& j, MeetingEvent&) { j.settings.pausedUntil = at(10, 0, 1); }},
      {"starts outside working hours",
       [](Joiner& j, MeetingEvent&) {
         j.settings.workingHoursEnabled = true;
         j.settings.workEndMinutes = 10 * 60;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Joiner joiner;
    MeetingEvent event = joinable("m", at(10, 0));
    c.prepare(joiner, event);
    EXPECT_EQ(joiner.plan({event}, at(10, 0)), AutoJoinPlan{});
    EXPECT_EQ(joiner.plan({event}, at(9, 0)), AutoJoinPlan{});
  }
}

TEST(AutoJoin, MeetingStartingWhenThePauseEndsIsACandidate) {
  Joiner joiner;
  joiner.settings.pausedUntil = at(10, 15);
  // The pause excludes the 10:10 meeting, but a start equal to the pause end is allowed. At 10:00
  // nothing is in its window yet, so the result is only a next start.
  AutoJoinPlan plan = joiner.plan({joinable("during", at(10, 10)), joinable("after", at(10, 15))}, at(10, 0));
  EXPECT_EQ(plan.nextStart, at(10, 15));
  EXPECT_FALSE(plan.join);
}

TEST(AutoJoin, NoEventsGiveAnEmptyPlan) { EXPECT_EQ(Joiner().plan({}, at(10, 0)), AutoJoinPlan{}); }
