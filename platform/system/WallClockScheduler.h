#pragma once

#include "platform/system/Scheduler.h"

namespace pondrel {

/// The production `Scheduler`: one-shot work on a `WallClockTimer` (absolute wall-clock
/// instants, so nothing fires late after a suspend), repeating work on a precise QTimer.
/// The tolerance is not used: a timerfd has none, and the kernel's timer slack already
/// groups wake-ups. Main thread only.
class WallClockScheduler final : public Scheduler {
public:
  std::unique_ptr<Wake> at(Date at, double toleranceSeconds, std::function<void()> action) override;
  std::unique_ptr<Wake> every(double seconds, std::function<void()> action) override;
};

}  // namespace pondrel
