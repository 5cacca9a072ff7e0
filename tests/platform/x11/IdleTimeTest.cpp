#include "platform/x11/IdleTime.h"

#include "support/app/Session.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

TEST(IdleTimeTest, ReadsTheDisplaysIdleTimeInSession) {
  PONDREL_REQUIRE_SESSION();
  auto first = IdleTime::seconds();
  ASSERT_TRUE(first);
  EXPECT_GE(*first, 0);
  auto second = IdleTime::seconds();
  ASSERT_TRUE(second);
  EXPECT_GE(*second, *first);  // nobody types on the virtual display
}

}  // namespace
}  // namespace pondrel
