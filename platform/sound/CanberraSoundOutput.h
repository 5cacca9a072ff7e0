#pragma once

#include "platform/sound/SoundOutput.h"

#include <cstdint>
#include <string>

struct ca_context;

namespace pondrel {

/// Plays through libcanberra, with the events of the freedesktop sound theme so that every
/// named sound is the same on every desktop. The connection to the sound server is made on
/// the first sound. Main thread only.
class CanberraSoundOutput final : public SoundOutput {
public:
  CanberraSoundOutput() = default;
  ~CanberraSoundOutput() override;
  CanberraSoundOutput(const CanberraSoundOutput&) = delete;
  CanberraSoundOutput& operator=(const CanberraSoundOutput&) = delete;

  bool playEvent(const std::string& eventID) override;
  /// A file that is not a readable WAV or Ogg Vorbis file is refused before the sound server
  /// sees it.
  bool playFile(const std::string& path) override;
  void stop() override;

  /// Why the last sound did not start (libcanberra's sentence, or the file's fault); empty
  /// after one that did.
  const std::string& lastFailure() const { return lastFailure_; }

private:
  ca_context* context();

  ca_context* context_ = nullptr;
  bool contextFailed_ = false;
  std::string contextFailure_;
  /// Each sound gets a new id, so stopping never reaches a sound started later.
  std::uint32_t currentID_ = 0;
  std::string lastFailure_;
};

}  // namespace pondrel
