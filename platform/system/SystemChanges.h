#pragma once

#include <functional>

namespace pondrel {

/// The outside events after which the application plans again: the machine woke from
/// sleep, the wall clock was set, the time zone changed. Callbacks run on the main thread.
/// The coordinator's tests use a fake that calls them directly.
class SystemChanges {
public:
  virtual ~SystemChanges() = default;

  std::function<void()> onWake;
  std::function<void()> onClockChange;
  std::function<void()> onTimeZoneChange;

  /// Starts watching; whatever cannot be watched stays silent.
  virtual void start() = 0;
};

}  // namespace pondrel
