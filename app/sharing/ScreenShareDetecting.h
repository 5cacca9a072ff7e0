#pragma once

namespace pondrel {

/// Answers whether the user's screen is being shared or recorded; the refresh holds alerts
/// back while it is. Coordinator tests use a fake.
class ScreenShareDetecting {
public:
  virtual ~ScreenShareDetecting() = default;
  /// Computed afresh at each call; may block for the short D-Bus time-outs.
  virtual bool isSharing() = 0;
};

}  // namespace pondrel
