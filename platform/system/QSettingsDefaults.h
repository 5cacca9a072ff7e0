#pragma once

#include "platform/files/SaveOutcome.h"
#include "platform/system/Defaults.h"
#include "platform/system/DeferredSave.h"

#include <QSettings>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pondrel {

/// The user's defaults on disk: one QSettings file in INI form, one entry per key, every
/// value as text. The production file is $XDG_CONFIG_HOME/Pondrel/Pondrel.conf. A value reads
/// back as written at once; the file (which QSettings replaces atomically) is saved at the next
/// turn of the event loop, the writes of a burst together (`DeferredSave`), and at the latest
/// when the application quits or this object goes.
///
/// The file holds account addresses, the Slack status and muted meetings, so it is kept
/// private: every write leaves it 0600 (its lock file too) and its folder is made 0700. The
/// user's own folder is also tightened when an older run left it open to others; a folder of
/// the caller's choice is only ever created, never changed.
///
/// Every save tells its outcome to the reporter given. A value that could not be saved stays
/// readable for the run and is written with the next save: the next change's, the next
/// `flush` (the coordinator's safety timer calls it), or the one at quit, though nothing
/// changed since. The file is read only while it is a
/// regular file (or none is there yet): a FIFO or a device would block the reader, so anything
/// else gives the defaults, a line in the log and a failed save, and is never written over. A
/// lock file that is not a regular file fails the save the same way instead of blocking it.
///
/// A hand-written JSON value without the quotes the INI form wants, which the INI reader splits
/// at its commas and takes the quotes out of, reads as its line stands in the file when that
/// line is JSON; otherwise as the reader's text, its pieces joined back with ", ".
class QSettingsDefaults : public Defaults {
public:
  /// The user's own file; `reports`, when given, hears the outcome of every save.
  explicit QSettingsDefaults(SaveReporting* reports = nullptr);
  /// A file of the caller's choice (another suite, or a test's file).
  explicit QSettingsDefaults(const QString& filePath, SaveReporting* reports = nullptr);
  ~QSettingsDefaults() override;
  QSettingsDefaults(const QSettingsDefaults&) = delete;
  QSettingsDefaults& operator=(const QSettingsDefaults&) = delete;

  std::optional<std::string> text(std::string_view key) const override;
  void setText(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;

  QString filePath() const { return path_; }
  /// Saves now a write that waits for its turn, or one whose save failed.
  void flush() override { saves_.flush(); }

private:
  enum class Folder { own, callers };
  QSettingsDefaults(const QString& filePath, Folder folder, SaveReporting* reports);

  /// Reads the file when it is a regular file or missing; otherwise why it is left alone.
  std::optional<SaveError> open();
  /// Writes the changes made since the last save (and any an earlier failed save left) with
  /// the folder and the file private, and reports the outcome.
  void save();
  /// The text of a value that the INI reader changed (`read`), as it best reads.
  std::string asWritten(std::string_view key, const std::string& read) const;

  QString path_;
  std::filesystem::path file_;
  Folder folder_;
  SaveReporting* reports_;
  /// None while the file is left alone.
  std::unique_ptr<QSettings> settings_;
  /// Changes not yet handed to the file: every write waits here for the next save; none is a removal.
  std::map<std::string, std::optional<std::string>, std::less<>> held_;
  DeferredSave saves_{[this] { save(); }};
};

}  // namespace pondrel
