#include "platform/system/SystemLog.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// The log cannot be read back here; what matters is that outside text is never taken as a
// format, which would read arguments that are not there.
TEST(SystemLogTest, WritesTextWithPercentSignsAndControlsAsItStands) {
  SystemLog::write("Pondrel: the shortcut \"100% %s %n\x1b[2J\" stopped with status 3");
  SUCCEED();
}

}  // namespace
}  // namespace pondrel
