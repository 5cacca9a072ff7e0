/*
 * Tests SpokenWording, which turns second counts into spoken English. Durations round to the
 * nearest minute once they reach 30 s and use singular forms for one. Countdowns say "now" within
 * 30 s either side and use "Due" wording for reminders. Announcements combine the title, the
 * countdown, a count of other meetings starting at the same time and an optional action label.
 */
#include "core/model/SpokenWording.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pondrel;

TEST(SpokenWording, Durations) {
  struct Case {
    std::int64_t seconds;
    const char* expected;
  };
  // Below 30 s the duration stays in seconds; from 30 s it rounds to the nearest minute, so 89
  // gives 1 minute and 90 gives 2. 3570 rounds to 60 minutes and reads "1 hour". Zero minutes are
  // left out after hours, and negatives read "0 seconds".
  const Case cases[] = {
      {-5, "0 seconds"},  {0, "0 seconds"},           {1, "1 second"},
      {29, "29 seconds"}, {30, "1 minute"},           {89, "1 minute"},
      {90, "2 minutes"},  {3569, "59 minutes"},       {3570, "1 hour"},
      {3599, "1 hour"},   {3600, "1 hour"},           {5400, "1 hour 30 minutes"},
      {7200, "2 hours"},  {7260, "2 hours 1 minute"}, {7320, "2 hours 2 minutes"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpokenWording::duration(c.seconds), c.expected) << c.seconds;
  // Even the largest 64-bit value is worded as hours and minutes.
  EXPECT_EQ(SpokenWording::duration(std::numeric_limits<std::int64_t>::max()), "2562047788015215 hours 30 minutes");
}

TEST(SpokenWording, Countdowns) {
  struct Case {
    std::int64_t seconds;
    bool isReminder;
    const char* expected;
  };
  // From 1 to 29 s ahead reads "less than a minute", and from 29 s back to 0 reads "now".
  // Reminders swap "Starts"/"Started" for "Due".
  const Case cases[] = {
      {300, false, "Starts in 5 minutes"},
      {30, false, "Starts in 1 minute"},
      {29, false, "Starts in less than a minute"},
      {1, true, "Due in less than a minute"},
      {0, false, "Starting now"},
      {-29, false, "Starting now"},
      {-29, true, "Due now"},
      {-30, false, "Started 1 minute ago"},
      {-120, true, "Due 2 minutes ago"},
      {3600, true, "Due in 1 hour"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpokenWording::countdown(c.seconds, c.isReminder), c.expected) << c.seconds;
  // The most negative value still produces past-tense wording.
  EXPECT_NE(SpokenWording::countdown(std::numeric_limits<std::int64_t>::min(), false).find("Started"),
            std::string::npos);
}

TEST(SpokenWording, MeetingAnnouncements) {
  // An empty title becomes "Untitled meeting" or "Untitled reminder". The other-meetings clause
  // appears only for a positive count, singular for 1. An action label is appended as its own
  // sentence only when it is present and non-empty.
  EXPECT_EQ(SpokenWording::meetingAnnouncement("", false, 300, std::nullopt, 2),
            "Untitled meeting starts in 5 minutes. 2 other meetings start at the same time.");
  EXPECT_EQ(SpokenWording::meetingAnnouncement("", false, 300, "Join", 2),
            "Untitled meeting starts in 5 minutes. 2 other meetings start at the same time. Join.");
  EXPECT_EQ(SpokenWording::meetingAnnouncement("Standup", false, 0, "", 1),
            "Standup starting now. 1 other meeting starts at the same time.");
  EXPECT_EQ(SpokenWording::meetingAnnouncement("", true, -120, "Mark done", -1),
            "Untitled reminder due 2 minutes ago. Mark done.");
}

TEST(SpokenWording, ChoiceLabels) {
  EXPECT_EQ(SpokenWording::snooze(300), "Snooze for 5 minutes");
  EXPECT_EQ(SpokenWording::remind(3600), "Remind me in 1 hour");
}
