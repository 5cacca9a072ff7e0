/*
 * Checks that the takeover trace category has its default levels and that Trace::outside turns
 * outside text into one bounded line.
 */
#include "platform/system/Trace.h"

#include <gtest/gtest.h>

#include <string>

namespace pondrel {
namespace {

TEST(Trace, TheTakeoverTraceIsSilentUnlessTurnedOn) {
  // Logging rules from the environment can switch info on or warnings off, so the default levels
  // can only be checked when none are set.
  if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
    GTEST_SKIP() << "the logging rules of this run decide";
  EXPECT_STREQ(takeoverTrace().categoryName(), "pondrel.takeover");
  EXPECT_FALSE(takeoverTrace().isInfoEnabled());
  EXPECT_TRUE(takeoverTrace().isWarningEnabled());
}

TEST(Trace, OutsideTextStaysOneShortLine) {
  const QString escaped = Trace::outside("q1\n\rdone\x1b[2J");
  EXPECT_FALSE(escaped.contains('\n'));
  EXPECT_FALSE(escaped.contains('\r'));
  EXPECT_FALSE(escaped.contains(QChar(0x1b)));
  EXPECT_TRUE(escaped.startsWith("q1"));

  // A 100,000-character input comes back as 80 characters, the last an ellipsis; short text
  // without controls comes back unchanged.
  const QString cut = Trace::outside(std::string(100'000, 'x'));
  EXPECT_EQ(cut.size(), 80);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
  EXPECT_EQ(Trace::outside("work/team/m1@t|1797468273"), "work/team/m1@t|1797468273");
}

}  // namespace
}  // namespace pondrel
