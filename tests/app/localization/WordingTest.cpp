/*
 * Checks the English texts that Wording and LocalizedRunningLate build: duration phrases,
 * countdowns around a start, button labels and short forms, the menu bar text for a list of
 * meetings, and the running-late message and its mail draft. Each table-driven test runs one call
 * per row and streams the row's input, so a failure names its case. Every event is placed relative
 * to the fixed instant kNow, so no result depends on the wall clock. The running-late tests then
 * install a German catalog through an L10n::Scope to show which strings get translated and which
 * keep the user's own text.
 */
#include "app/localization/L10n.h"
#include "app/localization/LocalizedRunningLate.h"
#include "app/localization/Wording.h"
#include "core/links/RunningLate.h"
#include "support/app/FormatSamples.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// meeting() adds its offsets to this instant, and menuBarText is given it as now.
const Date kNow = Date::fromUnix(1735725600);  // 2025-01-01T10:00:00Z

using WordingTest = testing::EnglishTest;

// The table pins the rounding rule. Negative input clamps to 0 seconds. From 30 s up, seconds
// round to the nearest minute: 89 gives 1 minute and 90 gives 2 minutes. From an hour up, a zero
// minute part is dropped: 3570 rounds to 60 minutes and reads 1 hour, while 3630 reads 1 hour 1
// minute.
TEST_F(WordingTest, Durations) {
  struct Case {
    long long seconds;
    const char* text;
  };
  const Case cases[] = {
      {-5, "0 seconds"},
      {0, "0 seconds"},
      {1, "1 second"},
      {29, "29 seconds"},
      {30, "1 minute"},
      {89, "1 minute"},
      {90, "2 minutes"},
      {3570, "1 hour"},
      {3600, "1 hour"},
      {3630, "1 hour 1 minute"},
      {5400, "1 hour 30 minutes"},
      {7200, "2 hours"},
  };
  // Streaming the seconds into the failure message shows which row broke.
  for (const auto& c : cases)
    EXPECT_EQ(Wording::duration(c.seconds), c.text) << c.seconds;
}

// There are bands around the start. From 30 s ahead it counts rounded minutes, and 1 to 29 s ahead
// reads less than a minute. From 0 down to 29 s past it reads now, and from 30 s past it counts
// minutes ago. The bool picks reminder wording (Due) over meeting wording (Starts).
TEST_F(WordingTest, CountdownsAndSentencesAroundTheStart) {
  struct Case {
    long long seconds;
    const char* meeting;
    const char* reminder;
    const char* sentence;
  };
  const Case cases[] = {
      {90, "Starts in 2 minutes", "Due in 2 minutes", "Standup starts in 2 minutes."},
      {30, "Starts in 1 minute", "Due in 1 minute", "Standup starts in 1 minute."},
      {29, "Starts in less than a minute", "Due in less than a minute", "Standup starts in less than a minute."},
      {1, "Starts in less than a minute", "Due in less than a minute", "Standup starts in less than a minute."},
      {0, "Starting now", "Due now", "Standup starting now."},
      {-29, "Starting now", "Due now", "Standup starting now."},
      {-30, "Started 1 minute ago", "Due 1 minute ago", "Standup started 1 minute ago."},
      {-3600, "Started 1 hour ago", "Due 1 hour ago", "Standup started 1 hour ago."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wording::countdown(c.seconds, false), c.meeting) << c.seconds;
    EXPECT_EQ(Wording::countdown(c.seconds, true), c.reminder) << c.seconds;
    EXPECT_EQ(Wording::sentence("Standup", c.seconds, false), c.sentence) << c.seconds;
  }
  // Reminder sentences use due in place of starts, with the same bands: -120 reads 2 minutes ago
  // and 10 reads less than a minute.
  EXPECT_EQ(Wording::sentence("Pay rent", -120, true), "Pay rent due 2 minutes ago.");
  EXPECT_EQ(Wording::sentence("Pay rent", 10, true), "Pay rent due in less than a minute.");
}

TEST_F(WordingTest, ButtonLabelsAndShortForms) {
  EXPECT_EQ(Wording::snooze(300), "Snooze for 5 minutes");
  EXPECT_EQ(Wording::remind(60), "Remind me in 1 minute");
  EXPECT_EQ(Wording::timerFinished(1), "Your 1 minute timer finished.");
  EXPECT_EQ(Wording::previewHeadline(1), "1 meeting today");
  EXPECT_EQ(Wording::previewHeadline(3), "3 meetings today");
  EXPECT_EQ(Wording::untitled(true), "Untitled reminder");
  EXPECT_EQ(Wording::untitled(false), "Untitled meeting");
  EXPECT_EQ(Wording::lookName(Look::harbor), "Harbor");
  // The title is trimmed of spaces and newlines, and the colon part is dropped when nothing is
  // left.
  EXPECT_EQ(Wording::runningLateSubject("  Sync \n"), "Running late: Sync");
  EXPECT_EQ(Wording::runningLateSubject(" \n"), "Running late");

  struct Case {
    long long seconds;
    const char* shortDuration;
    const char* leadTime;
  };
  // shortDuration keeps seconds below a minute, shows minutes:seconds when seconds remain (75
  // gives 1:15) and never switches to hours (3660 gives 61 min). leadTime drops the leftover
  // seconds (75 and 90 both read 1 minute before), 0 reads At start time, and -5 passes through
  // unclamped.
  const Case cases[] = {
      {0, "0 sec", "At start time"},       {59, "59 sec", "59 seconds before"}, {60, "1 min", "1 minute before"},
      {75, "1:15 min", "1 minute before"}, {90, "1:30 min", "1 minute before"}, {3660, "61 min", "61 minutes before"},
      {-5, "-5 sec", "-5 seconds before"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wording::shortDuration(c.seconds), c.shortDuration) << c.seconds;
    EXPECT_EQ(Wording::leadTime(c.seconds), c.leadTime) << c.seconds;
  }
}

// Negative startOffset means the meeting has already begun; length defaults to 30 minutes.
MeetingEvent meeting(std::string id, std::string title, double startOffset, double length = 1800) {
  MeetingEvent e;
  e.id = std::move(id);
  e.title = std::move(title);
  e.start = kNow + startOffset;
  e.end = e.start + length;
  return e;
}

TEST_F(WordingTest, MenuBarText) {
  auto allDay = meeting("all-day", "Holiday", -3600, 86400);
  allDay.isAllDay = true;
  // The all-day event and the muted meeting one minute ahead are both skipped, so the countdown
  // goes to the trimmed Standup five minutes ahead.
  const std::vector<MeetingEvent> soon = {allDay, meeting("m", "Muted", 60), meeting("s", "  Standup  ", 300)};
  const std::set<std::string> muted = {"m"};
  using D = MenuBarDisplay;
  struct Case {
    const char* name;
    std::vector<MeetingEvent> events;
    long long waiting;
    bool paused;
    D display;
    std::string text;
  };
  // A meeting 59 min 1 s ahead rounds up to in 60m, while 3601 s ahead is past the window and
  // leaves only the waiting count. Pausing drops the countdown but keeps waiting. A meeting under
  // way reads now, and ended meetings give nothing. Long titles are cut with an ellipsis, and a
  // blank title reads Meeting.
  const Case cases[] = {
      {"countdown with waiting", soon, 2, false, D::countdown, " 2 waiting \u00B7 in 5m"},
      {"title and countdown", soon, 2, false, D::titleAndCountdown, " 2 waiting \u00B7 Standup in 5m"},
      {"countdown alone", soon, 0, false, D::countdown, " in 5m"},
      {"icon only", soon, 2, false, D::iconOnly, ""},
      {"paused with waiting", soon, 2, true, D::countdown, " 2 waiting"},
      {"paused, nothing waiting", soon, 0, true, D::countdown, ""},
      {"under way", {meeting("u", "Review", -60)}, 0, false, D::countdown, " now"},
      {"59 min 1 s ahead", {meeting("a", "A", 3541)}, 0, false, D::countdown, " in 60m"},
      {"60 min 1 s ahead", {meeting("a", "A", 3601)}, 1, false, D::countdown, " 1 waiting"},
      {"only ended meetings", {meeting("e", "E", -7200)}, 0, false, D::countdown, ""},
      {"long title",
       {meeting("l", "Quarterly planning with everyone", 60)},
       0,
       false,
       D::titleAndCountdown,
       " Quarterly planning\u2026 in 1m"},
      {"blank title", {meeting("b", " ", 60)}, 0, false, D::titleAndCountdown, " Meeting in 1m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Wording::menuBarText(c.events, c.waiting, c.paused, c.display, muted, kNow), c.text) << c.name;
}

// Without a catalog, a blank message falls back to the English default, other text is trimmed, and
// boxText returns its input unchanged.
TEST_F(WordingTest, RunningLateInTheUsersLanguage) {
  const std::string english(RunningLate::defaultMessage);
  EXPECT_EQ(LocalizedRunningLate::message("   "), english);
  EXPECT_EQ(LocalizedRunningLate::message(" On my way \n"), "On my way");
  EXPECT_EQ(LocalizedRunningLate::boxText(english), english);
  EXPECT_EQ(LocalizedRunningLate::boxText(" mine "), " mine ");

  // Under this catalog the English default translates, and boxText turns that default into an
  // empty string. A user's own text is kept as typed.
  L10n::Scope german(L10n::Catalog("de", {{english, {"Bin gleich da."}}, {"Running late: %@", {"Verspätet: %@"}}}));
  EXPECT_EQ(LocalizedRunningLate::message(english), "Bin gleich da.");
  EXPECT_EQ(LocalizedRunningLate::message("  "), "Bin gleich da.");
  EXPECT_EQ(LocalizedRunningLate::boxText(english), "");
  EXPECT_EQ(LocalizedRunningLate::boxText(" mine "), " mine ");

  // The subject uses the translated running-late format with the title, percent-encoded as UTF-8
  // (ä as %C3%A4, & as %26). The organizer's mailto scheme and its query are replaced by the new
  // subject and body, while the address case is kept.
  auto event = meeting("x", "Plan & review", 60);
  event.organizerEmail = "mailto:Ann@Example.com?subject=x";
  auto draft = LocalizedRunningLate::draft(event, "On my way");
  EXPECT_EQ(draft.message, "On my way");
  ASSERT_TRUE(draft.mailtoURL);
  EXPECT_EQ(draft.mailtoURL->text(),
            "mailto:Ann@Example.com?subject=Versp%C3%A4tet%3A%20Plan%20%26%20review&body=On%20my%20way");
}

TEST_F(WordingTest, RunningLateDraftWithoutAddressOrTitle) {
  auto event = meeting("x", "Untitled meeting", 60);
  event.organizerEmail = "Ann <ann@example.com>";
  // An organizer in name-and-angle-brackets form yields no mailto, and an empty message falls back
  // to the default.
  auto draft = LocalizedRunningLate::draft(event, "");
  EXPECT_EQ(draft.message, std::string(RunningLate::defaultMessage));
  EXPECT_EQ(draft.mailtoURL, std::nullopt);

  event.organizerEmail = "ann@example.com";
  // With a bare address a mailto is built; the title Untitled meeting is left out, so the subject
  // is just Running late.
  draft = LocalizedRunningLate::draft(event, "");
  ASSERT_TRUE(draft.mailtoURL);
  EXPECT_NE(draft.mailtoURL->text().find("?subject=Running%20late&body="), std::string::npos);
}

}  // namespace
}  // namespace pondrel
