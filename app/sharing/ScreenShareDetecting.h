#pragma once

#include <functional>
#include <optional>

namespace pondrel {

/// Answers whether the user's screen is being shared or recorded; the refresh holds alerts
/// back while it is. Coordinator tests use a fake.
class ScreenShareDetecting {
public:
  virtual ~ScreenShareDetecting() = default;
  /// Whether the screen is shared, by a reading recent enough to decide by. Reading waits on
  /// other processes, so it is never done here: without a recent reading this starts one
  /// away from the main thread, answers none, and calls `onReading` once the reading is
  /// there (or its time limit has passed).
  virtual std::optional<bool> isSharing() = 0;
  /// Called on the main thread when a reading started by `isSharing` is ready.
  std::function<void()> onReading;
};

}  // namespace pondrel
