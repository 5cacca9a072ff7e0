#include "platform/x11/HeldKeys.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

TEST(HeldKeys, AHeldKeyCountsOnceUntilReleased) {
  HeldKeys keys;
  EXPECT_TRUE(keys.press(44, 1000));
  // Detectable auto-repeat: presses without releases.
  EXPECT_FALSE(keys.press(44, 1030));
  EXPECT_FALSE(keys.press(44, 1060));
  // Plain auto-repeat: a release and a press of the same time.
  keys.release(44, 1090);
  EXPECT_FALSE(keys.press(44, 1090));
  keys.release(44, 1200);
  // A real new press comes later than the release.
  EXPECT_TRUE(keys.press(44, 1500));
  // Other keys are their own.
  EXPECT_TRUE(keys.press(45, 1500));
}

TEST(HeldKeys, ClearingForgetsTheHeldKeys) {
  HeldKeys keys;
  EXPECT_TRUE(keys.press(44, 10));
  keys.clear();
  EXPECT_TRUE(keys.press(44, 20));
}

}  // namespace
}  // namespace pondrel
