/*
 * Tests NextMeeting::pick, which chooses the meeting to present as next from a list at a given
 * time. Its result converts to false when no meeting is left.
 */
#include "core/planning/NextMeeting.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

// Builds a fixture meeting and replaces its generated title, since the tie rule depends on titles.
MeetingEvent titled(std::string id, std::string title, Date start, double minutes = 30) {
  MeetingEvent event = meeting(std::move(id), start, minutes);
  event.title = std::move(title);
  return event;
}

}  // namespace

// Reminders and all-day events are skipped, and a meeting whose end has passed is gone. A meeting
// under way counts, so the 120-minute one from 09:00 still runs at 10:30 and beats 10:45. Equal
// starts go by title, then by position in the list.
TEST(NextMeeting, Pick) {
  struct Case {
    const char* name;
    std::vector<MeetingEvent> events;
    Date now;
    std::optional<std::string> expectedID;
  };
  MeetingEvent reminder = titled("reminder", "Pay rent", at(9, 0));
  reminder.isReminder = true;
  MeetingEvent allDay = titled("all-day", "Holiday", at(0, 0), 24 * 60);
  allDay.isAllDay = true;
  const Case cases[] = {
      {"skips an earlier reminder", {reminder, titled("m", "Standup", at(10, 0))}, at(8, 0), "m"},
      {"skips all-day", {allDay, titled("m", "Standup", at(10, 0))}, at(8, 0), "m"},
      {"equal starts go by title",
       {titled("first", "B", at(10, 0)), titled("second", "A", at(10, 0))},
       at(8, 0),
       "second"},
      {"equal starts and titles go by list order",
       {titled("first", "A", at(10, 0)), titled("second", "A", at(10, 0))},
       at(8, 0),
       "first"},
      {"a meeting under way counts",
       {titled("later", "Later", at(10, 45)), titled("running", "Long", at(9, 0), 120)},
       at(10, 30),
       "running"},
      {"ended meetings are gone", {titled("m", "Standup", at(9, 0))}, at(9, 30), std::nullopt},
      {"nothing", {}, at(9, 30), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picked = NextMeeting::pick(c.events, c.now);
    EXPECT_EQ(picked ? std::optional<std::string>(picked->id) : std::nullopt, c.expectedID);
  }
}
