/*
 * RelayPolicy::shouldForward is checked against a table of alert kind, takeover wish, idle seconds
 * and lock state. Each row's inputs go into the failure message so a broken row can be found.
 */
#include "core/companion/RelayPolicy.h"

#include <gtest/gtest.h>

#include <limits>

namespace pondrel {
namespace {

TEST(RelayPolicyTest, ForwardsWhatTheUserWouldMiss) {
  struct Case {
    AttentionAlert::Kind kind;
    bool wantsTakeover;
    double idleSeconds;
    bool locked;
    bool forwarded;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The 119.9 and 120 rows put the idle cutoff at 120 seconds inclusive. A done alert is not
  // forwarded even with takeover, long idle and a lock, and a NaN idle time counts as not idle.
  const Case cases[] = {
      {AttentionAlert::Kind::done, true, 1000, true, false},
      {AttentionAlert::Kind::question, true, 0, false, true},
      {AttentionAlert::Kind::question, false, 119.9, false, false},
      {AttentionAlert::Kind::question, false, 120, false, true},
      {AttentionAlert::Kind::finished, false, 0, true, true},
      {AttentionAlert::Kind::approval, false, nan, false, false},
  };
  for (const Case& c : cases) {
    AttentionAlert alert;
    alert.kind = c.kind;
    alert.wantsTakeover = c.wantsTakeover;
    EXPECT_EQ(RelayPolicy::shouldForward(alert, c.idleSeconds, c.locked), c.forwarded)
        << static_cast<int>(c.kind) << " " << c.wantsTakeover << " " << c.idleSeconds << " " << c.locked;
  }
}

}  // namespace
}  // namespace pondrel
