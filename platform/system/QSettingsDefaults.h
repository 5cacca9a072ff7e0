#pragma once

#include "platform/system/Defaults.h"

#include <QSettings>

#include <memory>

namespace pondrel {

/// The user's defaults on disk: one QSettings file in INI form, one entry per key, every
/// value as text. The production file is $XDG_CONFIG_HOME/Pondrel/Pondrel.conf. Every write
/// is flushed at once (QSettings replaces the file atomically), so nothing waits for the
/// end of the run.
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
  std::unique_ptr<QSettings> settings_;
};

}  // namespace pondrel
