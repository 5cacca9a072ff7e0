#pragma once

#include "app/sound/AlertSoundPlaying.h"
#include "platform/sound/SoundOutput.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// The alert sounds: the eight named sounds are events of the freedesktop sound theme, and
/// imported sound files live in the sounds folder ("$XDG_DATA_HOME/Pondrel/sounds"). Only one
/// sound plays at a time: a new one stops the one before. Called on the main thread; the
/// sound itself may be started elsewhere (see `Runner`).
class AlertSound final : public AlertSoundPlaying {
public:
  /// The names the settings offer and store, in the order the picker shows them.
  static constexpr std::array<std::string_view, 8> systemNames = {"Glass",     "Ping",  "Hero", "Funk",
                                                                  "Submarine", "Basso", "Blow", "Pop"};

  /// The sound-theme event that plays a named sound; none for a name that is not one of
  /// `systemNames`.
  static std::optional<std::string_view> themeEvent(std::string_view name);

  /// "$XDG_DATA_HOME/Pondrel/sounds" (XDG_DATA_HOME defaulting to ~/.local/share).
  static std::string defaultFolder();

  /// The name a file is stored under: the last path component of `name`; none when that is
  /// empty, "." or "..", which would name the folder or its parent rather than a file in it.
  static std::optional<std::string> storedName(std::string_view name);

  /// Where a sound is started: `play` hands the work to it and returns. None starts it on the
  /// caller's thread at once.
  using Runner = std::function<void(std::function<void()> work)>;

  /// Plays through libcanberra and keeps files in the default folder. Starting a sound waits
  /// for the sound server's answers, which may be slow or never come, so the sounds start one
  /// after another on a worker thread.
  AlertSound();
  AlertSound(std::string folder, std::unique_ptr<SoundOutput> output, Runner run = {});

  const std::string& folder() const { return folder_; }

  void play(const Request& request) override;
  bool fileExists(const std::string& name) const override;
  std::optional<std::string> importFile(const std::string& sourcePath) override;
  void removeFile(const std::string& name) override;

private:
  // These run wherever the runner puts them, so they use nothing of the object.
  static void playAlert(SoundOutput& output, const std::string& folder, const AlertSettings& settings);
  static void playNamed(SoundOutput& output, std::string_view name);
  static std::optional<std::string> pathIn(const std::string& folder, std::string_view name);
  static bool isFileIn(const std::string& folder, const std::string& name);
  std::optional<std::string> pathFor(std::string_view name) const { return pathIn(folder_, name); }
  bool makeFolder() const;

  std::string folder_;
  /// Shared with the work handed to the runner, which may outlive this object.
  std::shared_ptr<SoundOutput> output_;
  Runner run_;
};

}  // namespace pondrel
