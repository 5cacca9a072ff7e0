/*
 * Tests the English wording AttentionFormat gives an attention alert. It covers the headline and
 * short label for every kind, and the age and "Waiting" lines for a range of elapsed times. The
 * helper builds alerts with a fixed id and title, so only the kind and source vary.
 */
#include "app/localization/AttentionFormat.h"

#include "support/app/FormatSamples.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pondrel;

namespace {

using Kind = AttentionAlert::Kind;

// The source defaults to "Claude", which the expected headlines below rely on.
AttentionAlert alert(Kind kind, std::string source = "Claude") {
  AttentionAlert alert;
  alert.id = "a";
  alert.source = std::move(source);
  alert.kind = kind;
  alert.title = "Billing tests cleanup";
  return alert;
}

using AttentionFormatTest = pondrel::testing::EnglishTest;

}  // namespace

// Every kind gets its own headline and short label. Only the timer headline leaves out the source.
TEST_F(AttentionFormatTest, HeadlinesAndShortKinds) {
  struct Row {
    Kind kind;
    const char* headline;
    const char* shortKind;
  };
  const Row rows[] = {
      {Kind::question, "Claude has a question for you", "Asked a question"},
      {Kind::finished, "Claude is done and waiting on you", "Waiting for a reply"},
      {Kind::approval, "Claude needs your OK", "Needs your OK"},
      {Kind::other, "Claude needs you", "Needs you"},
      {Kind::done, "Claude finished", "Finished"},
      {Kind::timer, "Your timer is up", "Time's up"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.headline);
    EXPECT_EQ(AttentionFormat::headline(alert(row.kind)), row.headline);
    EXPECT_EQ(AttentionFormat::shortKind(alert(row.kind)), row.shortKind);
  }
}

// The headline names the alert's source, whatever it is.
TEST_F(AttentionFormatTest, HeadlinesUseTheShownSource) {
  EXPECT_EQ(AttentionFormat::headline(alert(Kind::other, "Shortcut")), "Shortcut needs you");
  EXPECT_EQ(AttentionFormat::headline(alert(Kind::approval, "Codex")), "Codex needs your OK");
}

// Below 60 seconds the age is "under a minute", including negative elapsed times (a future date).
// Minutes are truncated, so 359.9 s gives "5 min". From 3600 s hours are shown, with minutes added
// only when nonzero, and 26 hours stays in hours. Each waiting line is "Waiting " plus the age.
TEST_F(AttentionFormatTest, AgesAndWaitingLines) {
  struct Row {
    double secondsAgo;
    const char* age;
  };
  const Row rows[] = {
      {0, "under a minute"},
      {59.9, "under a minute"},
      {-600, "under a minute"},
      {60, "1 min"},
      {359.9, "5 min"},
      {3599, "59 min"},
      {3600, "1 hr"},
      {2 * 3600 + 5 * 60, "2 hr 5 min"},
      {2 * 3600 + 6 * 60, "2 hr 6 min"},
      {26 * 3600, "26 hr"},
  };
  Date now = Date::fromUnix(1715688000);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.secondsAgo);
    EXPECT_EQ(AttentionFormat::age(now - row.secondsAgo, now), row.age);
    EXPECT_EQ(AttentionFormat::waiting(now - row.secondsAgo, now), std::string("Waiting ") + row.age);
  }
  // A NaN date also reads as under a minute.
  EXPECT_EQ(AttentionFormat::age(Date{std::numeric_limits<double>::quiet_NaN()}, now), "under a minute");
  // An elapsed time of 1e300 seconds must still produce some text rather than fail.
  EXPECT_FALSE(AttentionFormat::age(now - 1e300, now).empty());
}
