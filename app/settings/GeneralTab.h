#pragma once

#include "app/settings/SettingsPage.h"
#include "app/settings/SettingsUpdates.h"

class QLabel;
class QPushButton;

namespace pondrel {

class SettingsRow;
class SettingsSection;
class SettingsStore;
class SettingsSwitch;
class ShortcutStore;
class WorkspaceActions;

/// The General tab: "Open at login", the hot keys and the updates with the version.
class GeneralTab final : public SettingsPage {
  Q_OBJECT

public:
  GeneralTab(SettingsStore& store, ShortcutStore& shortcuts, WorkspaceActions& workspace, SettingsUpdates updates,
             QWidget* parent = nullptr);

  SettingsSwitch* openAtLogin() const { return openAtLogin_; }
  SettingsSection* updatesSection() const { return updates_; }
  /// The "Check for updates automatically" row; hidden without an update controller.
  SettingsRow* automaticRow() const { return automaticRow_; }
  SettingsRow* versionRow() const { return versionRow_; }
  QPushButton* checkButton() const { return checkButton_; }
  /// The sentence of the last check the user started, or of a newer release any check found;
  /// hidden until there is one.
  QLabel* checkOutcome() const { return checkOutcome_; }

  /// Reads the store and the updater again.
  void refresh();

protected:
  void showEvent(QShowEvent* event) override;

private:
  SettingsStore& store_;
  SettingsUpdates updatesHooks_;
  SettingsSwitch* openAtLogin_ = nullptr;
  SettingsSection* updates_ = nullptr;
  SettingsRow* automaticRow_ = nullptr;
  SettingsSwitch* automatic_ = nullptr;
  SettingsRow* versionRow_ = nullptr;
  QPushButton* checkButton_ = nullptr;
  QLabel* checkOutcome_ = nullptr;
};

}  // namespace pondrel
