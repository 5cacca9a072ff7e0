/*
 * Tests MenuBarText, which builds the text shown beside the menu bar icon. shortTitle trims a
 * meeting title and cuts it to twenty user-perceived characters, adding an ellipsis when it cuts.
 * text combines the number of waiting alerts, the pause flag, the display mode, the muted ids and
 * the next countable meeting into one string. That string is either empty or starts with a space.
 */
#include "core/planning/MenuBarText.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

// Whitespace at both ends is trimmed, and a blank or empty title becomes "Meeting". Twenty
// characters stay whole; at twenty-one, nineteen are kept plus an ellipsis. If the cut falls right
// after a space, that space is dropped too, leaving eighteen characters plus the ellipsis. Length
// is counted in whole characters, so twenty-one accented e's, each built from two code points, are
// cut to nineteen.
TEST(MenuBarText, ShortTitle) {
  struct Case {
    const char* title;
    const char* expected;
  };
  const Case cases[] = {
      {"Standup", "Standup"},
      {"  Standup\n", "Standup"},
      {" \t\n ", "Meeting"},
      {"", "Meeting"},
      {"12345678901234567890", "12345678901234567890"},
      {"123456789012345678901", "1234567890123456789…"},
      {"123456789012345678 tail", "123456789012345678…"},
      // Twenty user-perceived characters, each of several code points, stay whole.
      {"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD"
       "\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD"
       "abcdefghij",
       "\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD"
       "\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD"
       "abcdefghij"},
      {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
       "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
       "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
       "e\u0301e\u0301e\u0301e\u0301…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(MenuBarText::shortTitle(c.title), c.expected);
  }
}

// Countdown mode shows " in Nm" for a meeting starting within the hour, with seconds rounded up to
// whole minutes: 59 minutes 1 second reads 60m, and one second reads 1m. Beyond 3600 seconds it
// shows nothing, and from the start on it shows " now". All-day and muted events are skipped and
// reminders count. Otherwise the first event in list order decides, so a far first event hides a
// nearer later one.
TEST(MenuBarText, Countdown) {
  struct Case {
    const char* name;
    std::vector<MeetingEvent> events;
    std::set<std::string> muted;
    const char* expected;
  };
  Date now = at(10, 0);
  MeetingEvent allDay = meeting("all-day", at(0, 0), 24 * 60);
  allDay.isAllDay = true;
  MeetingEvent reminder = meeting("reminder", at(10, 10));
  reminder.isReminder = true;
  const Case cases[] = {
      {"59 minutes 1 second ahead", {meeting("m", now + 59 * 60 + 1)}, {}, " in 60m"},
      {"60 minutes ahead", {meeting("m", now + 3600)}, {}, " in 60m"},
      {"60 minutes 1 second ahead", {meeting("m", now + 3601)}, {}, ""},
      {"last minute", {meeting("m", now + 1)}, {}, " in 1m"},
      {"starting now", {meeting("m", now)}, {}, " now"},
      {"under way wins over a later one", {meeting("a", at(9, 45)), meeting("b", at(10, 5))}, {}, " now"},
      {"muted first event", {meeting("a", at(10, 2)), meeting("b", at(10, 5))}, {"a"}, " in 5m"},
      {"all-day never counts", {allDay}, {}, ""},
      {"reminders count", {reminder}, {}, " in 10m"},
      {"only ended events", {meeting("a", at(9, 0)), meeting("b", at(9, 30))}, {}, ""},
      {"the first countable event decides, even when far",
       {meeting("far", at(12, 0)), meeting("near", at(10, 5))},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A waiting count of 0 and no pause isolate the countdown part.
    EXPECT_EQ(MenuBarText::text(c.events, 0, false, MenuBarDisplay::countdown, c.muted, now), c.expected);
  }
}

// With alerts waiting, the text begins " N waiting" and is joined to the meeting part by a middle
// dot. Title mode puts the short title before the countdown. Icon-only mode shows nothing even
// with alerts waiting. A pause hides the meeting part but keeps the waiting count.
TEST(MenuBarText, JoinedText) {
  struct Case {
    const char* name;
    int waiting;
    bool paused;
    MenuBarDisplay display;
    bool withMeeting;
    const char* expected;
  };
  const Case cases[] = {
      {"countdown with waiting", 2, false, MenuBarDisplay::countdown, true, " 2 waiting \u00B7 in 5m"},
      {"title with waiting", 2, false, MenuBarDisplay::titleAndCountdown, true, " 2 waiting \u00B7 Standup in 5m"},
      {"title alone", 0, false, MenuBarDisplay::titleAndCountdown, true, " Standup in 5m"},
      {"icon only", 2, false, MenuBarDisplay::iconOnly, true, ""},
      {"paused, nothing waiting", 0, true, MenuBarDisplay::countdown, true, ""},
      {"paused with waiting", 3, true, MenuBarDisplay::countdown, true, " 3 waiting"},
      {"nothing at all", 0, false, MenuBarDisplay::countdown, false, ""},
  };
  MeetingEvent standup = meeting("s", at(10, 5));
  standup.title = "Standup";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MeetingEvent> events;
    if (c.withMeeting)
      events.push_back(standup);
    EXPECT_EQ(MenuBarText::text(events, c.waiting, c.paused, c.display, {}, at(10, 0)), c.expected);
  }
}
