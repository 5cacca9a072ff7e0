#pragma once

namespace pondrel {

/// Pauses the user's media players when a meeting is joined. Coordinator tests use a fake.
class MediaPausing {
public:
  virtual ~MediaPausing() = default;
  /// Returns at once; the players are asked on a worker thread.
  virtual void pauseIfPlaying() = 0;
};

}  // namespace pondrel
