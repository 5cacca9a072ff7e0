#pragma once

#include <string>

namespace pondrel {

/// Plays one sound at a time on the desktop's sound system: an event of the sound theme or a
/// sound file. Starting a sound never waits for it to end.
class SoundOutput {
public:
  virtual ~SoundOutput() = default;

  /// Starts the sound-theme event with this id; false when it cannot be played.
  virtual bool playEvent(const std::string& eventID) = 0;
  /// Starts the sound file at this path; false when it cannot be played.
  virtual bool playFile(const std::string& path) = 0;
  /// Stops the sound this output started last, if it still plays.
  virtual void stop() = 0;
};

}  // namespace pondrel
