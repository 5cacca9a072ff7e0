#pragma once

#include "core/model/AlertSettings.h"

#include <optional>
#include <string>
#include <variant>

namespace pondrel {

/// Plays alert sounds and keeps the user's imported sound files. The takeover, the banner and
/// the settings reach the sounds through this, so their tests can use a fake.
class AlertSoundPlaying {
public:
  /// What to play: the sound the alert settings choose, or a named system sound.
  struct Request {
    std::variant<AlertSettings, std::string> value;

    static Request alert(AlertSettings settings) { return {std::move(settings)}; }
    static Request system(std::string name) { return {std::move(name)}; }

    /// The settings of an `alert` request; null for a `system` one.
    const AlertSettings* settings() const { return std::get_if<AlertSettings>(&value); }
    /// The name of a `system` request; null for an `alert` one.
    const std::string* systemName() const { return std::get_if<std::string>(&value); }

    bool operator==(const Request&) const = default;
  };

  virtual ~AlertSoundPlaying() = default;

  /// Stops the sound that is playing and plays the request; never fails.
  virtual void play(const Request& request) = 0;
  /// Whether the sounds folder holds a file of that name (its last path component).
  virtual bool fileExists(const std::string& name) const = 0;
  /// Copies a sound file into the sounds folder under its own name, replacing a file of that
  /// name; the stored name, or none when the file could not be copied.
  virtual std::optional<std::string> importFile(const std::string& sourcePath) = 0;
  /// Deletes the file of that name (its last path component) from the sounds folder; a
  /// missing file is no error.
  virtual void removeFile(const std::string& name) = 0;
};

}  // namespace pondrel
