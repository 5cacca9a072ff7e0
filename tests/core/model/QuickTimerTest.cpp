/*
 * Tests QuickTimer, a countdown stored as an end date plus its length in minutes. It covers
 * starting and snoozing with their lower bounds, when the timer counts as due, and what happens to
 * a saved timer at launch depending on how long ago it ended. It also checks the clock text, the
 * finished message and the JSON form, which must reject bad input without changing the target.
 */
#include "core/model/QuickTimer.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {
constexpr Date kNow{800000000};
}

TEST(QuickTimer, StartIsAtLeastOneMinute) {
  // The end is now + minutes × 60, and any length below one minute becomes one minute.
  EXPECT_EQ(QuickTimer::start(10, kNow), (QuickTimer{kNow + 600, 10}));
  EXPECT_EQ(QuickTimer::start(0, kNow), (QuickTimer{kNow + 60, 1}));
  EXPECT_EQ(QuickTimer::start(-5, kNow), (QuickTimer{kNow + 60, 1}));
  EXPECT_EQ(QuickTimer::start(1440, kNow), (QuickTimer{kNow + 86400, 1440}));
}

TEST(QuickTimer, DueAtTheInstantItEnds) {
  // isDue becomes true exactly at the end, not a moment later, and remaining clamps to zero
  // instead of going negative.
  QuickTimer timer{kNow, 5};
  EXPECT_FALSE(timer.isDue(kNow - 0.001));
  EXPECT_DOUBLE_EQ(timer.remaining(kNow - 90), 90);
  EXPECT_TRUE(timer.isDue(kNow));
  EXPECT_EQ(timer.remaining(kNow), 0);
  EXPECT_EQ(timer.remaining(kNow + 30), 0);
}

TEST(QuickTimer, SnoozeKeepsTheLengthAndLastsAtLeastOneSecond) {
  QuickTimer timer{kNow - 10, 20};
  // A snooze sets the end to now plus the given seconds, at least 1 s, and keeps the original
  // length of 20 minutes.
  EXPECT_EQ(timer.snoozed(300, kNow), (QuickTimer{kNow + 300, 20}));
  EXPECT_EQ(timer.snoozed(0, kNow), (QuickTimer{kNow + 1, 20}));
  EXPECT_EQ(timer.snoozed(-60, kNow), (QuickTimer{kNow + 1, 20}));
}

TEST(QuickTimer, LaunchDecisionAroundTheGrace) {
  struct Case {
    double endsFromNow;
    QuickTimer::LaunchDecision expected;
  };
  // A timer ending in the future is kept. One that ended less than 300 s ago fires at once (-299.9
  // still fires). From exactly 300 s past it is dropped.
  const Case cases[] = {
      {60, QuickTimer::LaunchDecision::keep},      {0, QuickTimer::LaunchDecision::fireNow},
      {-299, QuickTimer::LaunchDecision::fireNow}, {-299.9, QuickTimer::LaunchDecision::fireNow},
      {-300, QuickTimer::LaunchDecision::drop},    {-86400, QuickTimer::LaunchDecision::drop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endsFromNow);
    EXPECT_EQ((QuickTimer{kNow + c.endsFromNow, 5}).onLaunch(kNow), c.expected);
  }
}

TEST(QuickTimer, Clock) {
  struct Case {
    double seconds;
    const char* expected;
  };
  // Fractions round up, so 0.2 shows 0:01 and 3599.5 shows 1:00:00. Negatives show 0:00, and an
  // hours field appears only from one hour. The huge input is held to 1e12 seconds: 277777777 h 46
  // min 40 s.
  const Case cases[] = {
      {0, "0:00"},     {0.2, "0:01"},       {-5, "0:00"},      {5, "0:05"},         {75, "1:15"},
      {3599, "59:59"}, {3599.5, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}, {1e300, "277777777:46:40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(QuickTimer::clock(c.seconds), c.expected);
  }
}

TEST(QuickTimer, FinishedMessage) {
  EXPECT_EQ((QuickTimer{kNow, 25}).finishedMessage(), "Your 25 minute timer finished.");
}

TEST(QuickTimer, JsonRoundTrip) {
  QuickTimer timer{Date{787654321.25}, 10};
  Json stored = toJson(timer);
  // The JSON form has exactly the keys endsAt, in fractional seconds since the reference, and
  // minutes.
  EXPECT_EQ(stored, Json::parse(R"({"endsAt": 787654321.25, "minutes": 10})"));
  QuickTimer read;
  ASSERT_TRUE(fromJson(stored, read));
  EXPECT_EQ(read, timer);
}

TEST(QuickTimer, JsonNeedsBothKeysWithTheirTypes) {
  const char* invalid[] = {
      R"({"endsAt": 100})",
      R"({"minutes": 5})",
      R"({"endsAt": null, "minutes": 5})",
      R"({"endsAt": "100", "minutes": 5})",
      R"({"endsAt": 100, "minutes": 5.5})",
      R"([100, 5])",
  };
  for (const char* text : invalid) {
    SCOPED_TRACE(text);
    // Each rejected input must leave the target exactly as it was before the call.
    QuickTimer read{Date{1}, 1};
    EXPECT_FALSE(fromJson(*json::parse(text), read));
    EXPECT_EQ(read, (QuickTimer{Date{1}, 1}));
  }
}
