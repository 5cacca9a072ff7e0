/*
 * Tests DoubleBooking, which finds the meetings that collide with an alerted one and tags an
 * agenda by how each meeting follows those before it. companions takes the alerted event, all
 * events, the settings, the ids already handled and now. It returns the other open meetings that
 * start within five minutes of the alerted one, each marked with whether it wants a full-screen
 * takeover. agendaTags maps event ids to overlaps or rightAfter.
 */
#include "core/planning/DoubleBooking.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

// Reduces companions to their ids in the order returned, so a case can check both membership and
// order in one comparison.
std::vector<std::string> companionIds(const std::vector<MeetingCompanion>& companions) {
  std::vector<std::string> ids;
  for (const MeetingCompanion& companion : companions)
    ids.push_back(companion.event.id);
  return ids;
}

using Ids = std::vector<std::string>;
using Tags = std::map<std::string, AgendaTag>;

}  // namespace

// Around a 10:00 start, 09:55 and 10:05 are inside the window and one second further either way is
// out, so both ends of the window are included. Results come by start, a at 09:55 before b at
// 10:05, whatever the input order.
TEST(DoubleBooking, CompanionsStartWithinFiveMinutesEitherSide) {
  MeetingEvent alerted = meeting("alerted", at(10, 0));
  std::vector<MeetingEvent> events = {meeting("c", at(10, 5, 1)), meeting("b", at(10, 5)), alerted,
                                      meeting("a", at(9, 55)), meeting("d", at(9, 54, 59))};
  auto companions = DoubleBooking::companions(alerted, events, AlertSettings{}, {}, at(9, 59));
  EXPECT_EQ(companionIds(companions), (Ids{"a", "b"}));
}

// Ties at the same start go by id compared byte by byte, so uppercase B comes before lowercase a
// and b.
TEST(DoubleBooking, SameStartGoesById) {
  MeetingEvent alerted = meeting("alerted", at(10, 0));
  std::vector<MeetingEvent> events = {meeting("b", at(10, 0)), meeting("B", at(10, 0)), meeting("a", at(10, 0))};
  EXPECT_EQ(companionIds(DoubleBooking::companions(alerted, events, AlertSettings{}, {}, at(10, 0))),
            (Ids{"B", "a", "b"}));
}

// Each case spoils one other meeting at 10:02 in a single way and expects no companion. The ways
// are: its id is handled, it is muted, its calendar is disabled, it is all-day with all-day events
// included, it ends at 10:01 when now is 10:01, or it shares the alerted meeting's id.
TEST(DoubleBooking, CompanionsLeaveOutSettledAndExcludedMeetings) {
  struct Case {
    const char* name;
    void (*prepare)(AlertSettings&, std::set<std::string>&, MeetingEvent&);
  };
  const Case cases[] = {
      {"handled", [](AlertSettings&, std::set<std::string>& handled, MeetingEvent& e) { handled.insert(e.id); }},
      {"muted", [](AlertSettings& s, std::set<std::string>&, MeetingEvent& e) { s.toggleMute(e); }},
      {"excluded",
       [](AlertSettings& s, std::set<std::string>&, MeetingEvent& e) { s.disabledCalendarIDs.insert(e.calendarID); }},
      {"all-day",
       [](AlertSettings& s, std::set<std::string>&, MeetingEvent& e) {
         s.includeAllDayEvents = true;
         e.isAllDay = true;
       }},
      {"already over", [](AlertSettings&, std::set<std::string>&, MeetingEvent& e) { e.end = at(10, 1); }},
      {"the alerted meeting itself", [](AlertSettings&, std::set<std::string>&, MeetingEvent& e) { e.id = "alerted"; }},
  };
  MeetingEvent alerted = meeting("alerted", at(10, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlertSettings settings;
    std::set<std::string> handled;
    MeetingEvent other = meeting("other", at(10, 2));
    c.prepare(settings, handled, other);
    EXPECT_TRUE(DoubleBooking::companions(alerted, {alerted, other}, settings, handled, at(10, 1)).empty());
  }
}

// A calendar rule with the bannerOnly style gives wantsTakeover false, while a full-screen rule or
// no rule gives true. All three meetings start at 10:00, so they come ordered by id.
TEST(DoubleBooking, CompanionWantsTakeoverUnlessItsCalendarIsBannerOnly) {
  AlertSettings settings;
  settings.calendarRules["quiet"] = CalendarRule{CalendarAlertStyle::bannerOnly, std::nullopt, false};
  settings.calendarRules["early"] = CalendarRule{CalendarAlertStyle::fullScreen, 600, false};
  MeetingEvent alerted = meeting("alerted", at(10, 0));
  MeetingEvent quiet = inCalendar(meeting("a-quiet", at(10, 0)), "quiet");
  MeetingEvent early = inCalendar(meeting("b-early", at(10, 0)), "early");
  MeetingEvent plain = meeting("c-plain", at(10, 0));

  auto companions = DoubleBooking::companions(alerted, {plain, early, quiet}, settings, {}, at(10, 0));
  std::vector<MeetingCompanion> expected = {{quiet, false}, {early, true}, {plain, true}};
  EXPECT_EQ(companions, expected);
}

// The cases bear out a running latest end. A start before that end is tagged overlaps, a start at
// most five minutes after it is tagged rightAfter, and a larger gap gets no tag. In the first
// case, b starts at 09:30 before a ends at 10:00. c starts at 10:30 exactly when b ends. d starts
// at 11:06, six minutes after c ends.
TEST(DoubleBooking, AgendaTags) {
  struct Case {
    const char* name;
    std::vector<MeetingEvent> events;
    Tags expected;
  };
  MeetingEvent allDay = meeting("all-day", at(0, 0), 24 * 60);
  allDay.isAllDay = true;
  // All-day events neither get a tag nor move the running end. When two events share an id, the
  // map holds the later event's tag, here rightAfter rather than overlaps.
  const Case cases[] = {
      {"overlap, back to back and a gap",
       {meeting("a", at(9, 0), 60), meeting("b", at(9, 30), 60), meeting("c", at(10, 30), 30),
        meeting("d", at(11, 6), 24)},
       {{"b", AgendaTag::overlaps}, {"c", AgendaTag::rightAfter}}},
      {"gap of exactly five minutes",
       {meeting("a", at(9, 0), 60), meeting("b", at(10, 5), 30), meeting("c", at(10, 40, 1), 30)},
       {{"b", AgendaTag::rightAfter}}},
      {"a long meeting keeps the latest end",
       {meeting("a", at(9, 0), 180), meeting("b", at(10, 0), 30), meeting("c", at(11, 0), 30)},
       {{"b", AgendaTag::overlaps}, {"c", AgendaTag::overlaps}}},
      {"an all-day event changes nothing",
       {meeting("a", at(9, 0), 60), allDay, meeting("b", at(10, 0), 30)},
       {{"b", AgendaTag::rightAfter}}},
      {"an all-day event first", {allDay, meeting("a", at(9, 0), 60)}, {}},
      {"the later of two equal ids wins",
       {meeting("a", at(9, 0), 60), meeting("x", at(9, 30), 10), meeting("x", at(10, 0), 30)},
       {{"x", AgendaTag::rightAfter}}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DoubleBooking::agendaTags(c.events), c.expected);
  }
}
