/*
 * Tests DailyPreview, which decides whether the once-a-day summary of meetings is due, when the
 * app should next wake for it, and what it lists. Every call takes the settings, the current Date,
 * the day key of the last preview shown and a Calendar. A preview counts as shown for a day when
 * the stored key equals dayKey of now, so isDue, nextWake and content all go quiet once that key
 * is stored. Most cases run in UTC on the fixture's default Monday, and one case uses a real zone
 * to cover a clock change.
 */
#include "core/planning/DailyPreview.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

// Settings with the preview switched on at 510 minutes after midnight, which is 8 × 60 + 30, so
// 08:30 by the wall clock on an ordinary day.
AlertSettings previewAt0830() {
  AlertSettings settings;
  settings.dailyPreviewEnabled = true;
  settings.dailyPreviewMinutes = 510;
  return settings;
}

// An empty optional stands for a day key that was never stored, so no day counts as already
// previewed.
const std::optional<std::string> kNeverShown;

// Builds the content for the given events at now, in UTC, with no preview shown before and the
// 08:30 settings unless others are passed. Returns nullopt when the preview is not due or no
// meeting is left.
std::optional<DailyPreview::Content> contentAt(const std::vector<MeetingEvent>& events, Date now,
                                               const AlertSettings& settings = previewAt0830()) {
  return DailyPreview::content(events, settings, now, kNeverShown, utc());
}

}  // namespace

// The key is zero-padded as year-month-day, so a year below 1000 still gives four digits. The
// stored key must match dayKey exactly for the once-a-day rule to work, so this format must not
// change.
TEST(DailyPreview, DayKeyHasFourDigitYearAndTwoDigitMonthAndDay) {
  EXPECT_EQ(DailyPreview::dayKey(at(12, 0, 0, 7), utc()), "2026-03-07");
  EXPECT_EQ(DailyPreview::dayKey(Calendar::utc().date(987, 11, 23, 0, 0), utc()), "0987-11-23");
}

// The preview is due from its time for three hours. At 08:29 it is not due and the next wake is
// 08:30. From 08:30 through 11:30:00 it is due and no wake is planned. One second past 11:30 it is
// neither due nor waking again that day.
TEST(DailyPreview, DueFromItsTimeForThreeHours) {
  struct Case {
    Date now;
    bool due;
    std::optional<Date> wake;
  };
  const Case cases[] = {
      {at(8, 29), false, at(8, 30)},
      {at(8, 30), true, std::nullopt},
      {at(11, 30), true, std::nullopt},
      {at(11, 30, 1), false, std::nullopt},
  };
  AlertSettings settings = previewAt0830();
  for (const Case& c : cases) {
    // Labels each failure with the day key and the raw seconds of now, since the cases differ only
    // in time.
    SCOPED_TRACE(DailyPreview::dayKey(c.now, utc()) + " " + std::to_string(c.now.sinceReference));
    EXPECT_EQ(DailyPreview::isDue(settings, c.now, kNeverShown, utc()), c.due);
    EXPECT_EQ(DailyPreview::nextWake(settings, c.now, kNeverShown, utc()), c.wake);
  }
}

// Storing today's key suppresses the preview for the rest of that day: it is not due, there is no
// wake even before 08:30, and there is no content even with a meeting ahead.
TEST(DailyPreview, OncePerDay) {
  AlertSettings settings = previewAt0830();
  std::optional<std::string> shown = DailyPreview::dayKey(at(9, 0), utc());
  EXPECT_FALSE(DailyPreview::isDue(settings, at(9, 0), shown, utc()));
  EXPECT_EQ(DailyPreview::nextWake(settings, at(7, 0), shown, utc()), std::nullopt);
  EXPECT_EQ(DailyPreview::content({meeting("m", at(10, 0))}, settings, at(9, 0), shown, utc()), std::nullopt);
  // The next day has another key.
  EXPECT_TRUE(DailyPreview::isDue(settings, at(9, 0, 0, 10), shown, utc()));
  // At 07:00 on the 10th the stored key is stale, so the wake returns to 08:30 of that day.
  EXPECT_EQ(DailyPreview::nextWake(settings, at(7, 0, 0, 10), shown, utc()), at(8, 30, 0, 10));
}

// Switching the preview off stops both isDue and nextWake, even before the due time.
TEST(DailyPreview, SwitchedOffNeverDueNorWakes) {
  AlertSettings settings = previewAt0830();
  settings.dailyPreviewEnabled = false;
  EXPECT_FALSE(DailyPreview::isDue(settings, at(9, 0), kNeverShown, utc()));
  EXPECT_EQ(DailyPreview::nextWake(settings, at(7, 0), kNeverShown, utc()), std::nullopt);
}

// A pause until 09:00 keeps the preview from being due while the pause runs. From 09:00 on the
// preview gets through, still inside the window that closes at 11:30. nextWake ignores the pause
// and still names 08:30.
TEST(DailyPreview, PauseHoldsThePreviewButNotTheWake) {
  AlertSettings settings = previewAt0830();
  settings.pausedUntil = at(9, 0);
  EXPECT_FALSE(DailyPreview::isDue(settings, at(8, 45), kNeverShown, utc()));
  EXPECT_TRUE(DailyPreview::isDue(settings, at(9, 0), kNeverShown, utc()));
  EXPECT_TRUE(DailyPreview::isDue(settings, at(11, 30), kNeverShown, utc()));
  EXPECT_EQ(DailyPreview::nextWake(settings, at(8, 0), kNeverShown, utc()), at(8, 30));
}

// With working hours on, day 14 is a Saturday in the fixture's month, so the preview is not due
// and gives no content. nextWake still returns 08:30 that day.
TEST(DailyPreview, WorkDaysOnlyWithWorkingHoursOn) {
  AlertSettings settings = previewAt0830();
  settings.workingHoursEnabled = true;
  Date saturday = at(9, 0, 0, 14);
  EXPECT_FALSE(DailyPreview::isDue(settings, saturday, kNeverShown, utc()));
  EXPECT_EQ(contentAt({meeting("m", at(10, 0, 0, 14))}, saturday, settings), std::nullopt);
  EXPECT_EQ(DailyPreview::nextWake(settings, at(7, 0, 0, 14), kNeverShown, utc()), at(8, 30, 0, 14));
  // Only the day counts: 08:30 on a Monday is before the working time of 09:00 but still due.
  EXPECT_TRUE(DailyPreview::isDue(settings, at(8, 30), kNeverShown, utc()));
}

// Eight meetings start between 11:00 and 17:00; they are pushed in reverse order, with a second
// one at 12:00. Only the first five by start become rows, so moreCount is 8 − 5 = 3, while count
// still covers all eight.
TEST(DailyPreview, ListsTheFirstFiveMeetingsInStartOrder) {
  std::vector<MeetingEvent> events;
  for (int hour : {17, 16, 15, 14, 13, 12, 11})
    events.push_back(meeting("m" + std::to_string(hour), at(hour, 0)));
  events.push_back(meeting("b-same-start", at(12, 0)));

  auto content = contentAt(events, at(9, 0));
  ASSERT_TRUE(content);
  EXPECT_EQ(content->count, 8);
  EXPECT_EQ(content->moreCount, 3);
  EXPECT_FALSE(content->titlesHidden);
  // The two 12:00 meetings come with b-same-start first even though it was added last, so ties do
  // not keep insertion order.
  std::vector<DailyPreview::Row> expected = {{at(11, 0), "Meeting m11"},
                                             {at(12, 0), "Meeting b-same-start"},
                                             {at(12, 0), "Meeting m12"},
                                             {at(13, 0), "Meeting m13"},
                                             {at(14, 0), "Meeting m14"}};
  EXPECT_EQ(content->rows, expected);
  EXPECT_EQ(content->headline(), "8 meetings today");
}

// At 09:00 a meeting under way counts, but one whose end equals now does not. Only today's starts
// count: 23:59 counts, while midnight of the next day and a 24-hour meeting begun yesterday do
// not, even though the latter still runs. All-day events, reminders and declined meetings are left
// out, even with all-day events and reminders switched on.
TEST(DailyPreview, WhichMeetingsCount) {
  struct Case {
    const char* name;
    MeetingEvent event;
    bool counted;
  };
  Date now = at(9, 0);
  // Copies an event, applies one change to the copy and returns it, so each case can be built in
  // one expression.
  auto with = [](MeetingEvent event, auto change) {
    change(event);
    return event;
  };
  const Case cases[] = {
      {"under way", meeting("m", at(8, 45)), true},
      {"ended at now", meeting("m", at(8, 30)), false},
      {"23:59 today", meeting("m", at(23, 59)), true},
      {"00:00 tomorrow", meeting("m", at(0, 0, 0, 10)), false},
      {"yesterday, still running", meeting("m", at(23, 0, 0, 8), 24 * 60), false},
      {"all-day", with(meeting("m", at(10, 0)), [](MeetingEvent& e) { e.isAllDay = true; }), false},
      {"reminder", with(meeting("m", at(10, 0)), [](MeetingEvent& e) { e.isReminder = true; }), false},
      {"declined", with(meeting("m", at(10, 0)), [](MeetingEvent& e) { e.attendeeStatus = AttendeeStatus::declined; }),
       false},
  };
  AlertSettings settings = previewAt0830();
  settings.includeAllDayEvents = true;
  settings.remindersEnabled = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto content = contentAt({c.event}, now, settings);
    EXPECT_EQ(content.has_value(), c.counted);
  }
}

// A muted meeting still appears in the preview. An empty title becomes "Untitled meeting", but a
// title of two spaces is kept as it is, so only an empty string triggers the fallback.
TEST(DailyPreview, MutedMeetingCountsAndUntitledGetsAFallback) {
  AlertSettings settings = previewAt0830();
  MeetingEvent untitled = meeting("a", at(10, 0));
  untitled.title = "";
  MeetingEvent blank = meeting("b", at(11, 0));
  blank.title = "  ";
  settings.toggleMute(untitled);

  auto content = contentAt({untitled, blank}, at(9, 0), settings);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->rows, (std::vector<DailyPreview::Row>{{at(10, 0), "Untitled meeting"}, {at(11, 0), "  "}}));
}

// headline uses the singular only for exactly one meeting, and zero reads as plural. withoutTitles
// drops the rows, zeroes moreCount and sets titlesHidden, but keeps the total count, so the
// headline is unchanged.
TEST(DailyPreview, HeadlineAndWithoutTitles) {
  DailyPreview::Content one{1, {{at(10, 0), "Standup"}}, 0, false};
  EXPECT_EQ(one.headline(), "1 meeting today");
  EXPECT_EQ((DailyPreview::Content{0, {}, 0, false}).headline(), "0 meetings today");

  DailyPreview::Content seven{7, {{at(10, 0), "A"}, {at(11, 0), "B"}}, 5, false};
  EXPECT_EQ(seven.withoutTitles(), (DailyPreview::Content{7, {}, 0, true}));
  EXPECT_EQ(seven.withoutTitles().headline(), "7 meetings today");
}

// No events at all, or only a meeting that ran from 08:00 to 08:30 when now is 09:00, gives
// nullopt rather than an empty preview.
TEST(DailyPreview, NoMeetingsLeftNoContent) {
  EXPECT_EQ(contentAt({}, at(9, 0)), std::nullopt);
  EXPECT_EQ(contentAt({meeting("m", at(8, 0))}, at(9, 0)), std::nullopt);
}

TEST(DailyPreview, SpringForwardDayShiftsTheWallClockTime) {
  // Berlin moves its clocks from 02:00 to 03:00 on 29 March 2026: 510 minutes of elapsed time
  // after midnight is 09:30 by the wall clock.
  Calendar berlin = *Calendar::inZone("Europe/Berlin");
  AlertSettings settings = previewAt0830();
  Date due = DailyPreview::dueDate(settings, berlin.date(2026, 3, 29, 7, 0), berlin);
  EXPECT_EQ(due, berlin.date(2026, 3, 29, 9, 30));
  // nextWake returns the same shifted moment, and isDue switches at 09:30 rather than at 08:30.
  EXPECT_EQ(DailyPreview::nextWake(settings, berlin.date(2026, 3, 29, 9, 0), kNeverShown, berlin), due);
  EXPECT_FALSE(DailyPreview::isDue(settings, berlin.date(2026, 3, 29, 9, 29), kNeverShown, berlin));
  EXPECT_TRUE(DailyPreview::isDue(settings, berlin.date(2026, 3, 29, 9, 30), kNeverShown, berlin));
  // An ordinary day keeps the wall-clock time.
  EXPECT_EQ(DailyPreview::dueDate(settings, berlin.date(2026, 3, 30, 7, 0), berlin), berlin.date(2026, 3, 30, 8, 30));
}
