#include "core/companion/RelayPolicy.h"

namespace pondrel::RelayPolicy {

bool shouldForward(const AttentionAlert& alert, double idleSeconds, bool screenLocked) {
  if (alert.kind == AttentionAlert::Kind::done)
    return false;
  if (alert.wantsTakeover)
    return true;
  // A NaN idle time compares false: not away.
  return screenLocked || idleSeconds >= awaySeconds;
}

}  // namespace pondrel::RelayPolicy
