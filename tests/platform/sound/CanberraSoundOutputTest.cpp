#include "platform/sound/CanberraSoundOutput.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Machines without a sound device (CI, containers) cannot play; the output must still take
// every call quietly.
TEST(CanberraSoundOutputTest, playsOrDeclinesWithoutHarm) {
  CanberraSoundOutput output;
  output.stop();
  output.playEvent("bell");
  output.playEvent("no-such-event-in-any-theme");
  output.playFile("/nonexistent/sound.wav");
  output.stop();
  SUCCEED();
}

}  // namespace
}  // namespace pondrel
