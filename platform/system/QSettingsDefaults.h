#pragma once

#include "platform/system/Defaults.h"

#include <QSettings>

#include <memory>

namespace pondrel {

/// The user's defaults on disk: one QSettings file in INI form, one entry per key, every
/// value as text. The production file is $XDG_CONFIG_HOME/Pondrel/Pondrel.conf. Every write
/// is flushed at once (QSettings replaces the file atomically), so nothing waits for the
/// end of the run.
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

  std::optional<std::string> text(std::string_view key) const override;
  void setText(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;

  QString filePath() const { return settings_->fileName(); }

private:
  enum class Folder { own, callers };
  QSettingsDefaults(const QString& filePath, Folder folder);

  /// Writes the pending change with the folder and the file private.
  void save();

  std::unique_ptr<QSettings> settings_;
  Folder folder_;
};

}  // namespace pondrel
