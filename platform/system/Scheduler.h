#pragma once

#include "core/base/Date.h"

#include <functional>
#include <memory>

namespace pondrel {

/// Runs work later on the main thread: once at an instant of the wall clock, or repeatedly
/// at an interval. The coordinator keeps its alert, automatic-join and safety timers here,
/// so its tests can drive time with a fake.
class Scheduler {
public:
  /// One scheduled piece of work; destroying the handle cancels it, also from inside its
  /// own callback.
  class Wake {
  public:
    virtual ~Wake() = default;
  };

  virtual ~Scheduler() = default;

  /// Runs `action` once when the wall clock reaches `at` (at once, when it has passed),
  /// allowing it to run up to `toleranceSeconds` late to save wake-ups.
  virtual std::unique_ptr<Wake> at(Date at, double toleranceSeconds, std::function<void()> action) = 0;
  /// Runs `action` every `seconds` of running time until the handle goes.
  virtual std::unique_ptr<Wake> every(double seconds, std::function<void()> action) = 0;
};

}  // namespace pondrel
