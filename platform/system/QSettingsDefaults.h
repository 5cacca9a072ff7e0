#pragma once

#include "platform/system/Defaults.h"
#include "platform/system/DeferredSave.h"

#include <QSettings>

#include <memory>

namespace pondrel {

/// The user's defaults on disk: one QSettings file in INI form, one entry per key, every
/// value as text. The production file is $XDG_CONFIG_HOME/Pondrel/Pondrel.conf. A value reads
/// back as written at once; the file (which QSettings replaces atomically) is saved at the next
/// turn of the event loop, the writes of a burst together (`DeferredSave`), and at the latest
/// when the application quits or this object goes.
///
/// The file holds account addresses, the Slack status and muted meetings, so it is kept
/// private: every write leaves it 0600 and its folder is made 0700. The user's own folder is
/// also tightened when an older run left it open to others; a folder of the caller's choice
/// is only ever created, never changed.
class QSettingsDefaults : public Defaults {
public:
  /// The user's own file.
  QSettingsDefaults();
  /// A file of the caller's choice (another suite, or a test's file).
  explicit QSettingsDefaults(const QString& filePath);
  ~QSettingsDefaults() override;
  QSettingsDefaults(const QSettingsDefaults&) = delete;
  QSettingsDefaults& operator=(const QSettingsDefaults&) = delete;

  std::optional<std::string> text(std::string_view key) const override;
  void setText(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;

  QString filePath() const { return settings_->fileName(); }
  /// Saves a write that waits for its turn now.
  void flush() { saves_.flush(); }

private:
  enum class Folder { own, callers };
  QSettingsDefaults(const QString& filePath, Folder folder);

  /// Writes the pending change with the folder and the file private.
  void save();

  std::unique_ptr<QSettings> settings_;
  Folder folder_;
  DeferredSave saves_{[this] { save(); }};
};

}  // namespace pondrel
