#pragma once

#include "app/settings/SettingsPage.h"
#include "app/settings/SettingsUpdates.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace pondrel {

class SettingsRow;
class SettingsSection;
class SettingsStore;
class SettingsSwitch;

/// The General tab: "Open at login", the hot keys and the updates with the version.
class GeneralTab final : public SettingsPage {
  Q_OBJECT

public:
  /// Makes the rows of the "Keyboard shortcuts" section, top to bottom; the hot keys' own
  /// area builds them, so the tab needs nothing of the hot keys.
  using ShortcutRowsFactory = std::function<std::vector<QWidget*>()>;

  /// A null `makeShortcutRows` leaves the shortcuts section without rows.
  GeneralTab(SettingsStore& store, const ShortcutRowsFactory& makeShortcutRows, SettingsUpdates updates,
             QWidget* parent = nullptr);

  SettingsSwitch* openAtLogin() const { return openAtLogin_; }
  SettingsSection* shortcutsSection() const { return shortcuts_; }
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
  SettingsSection* shortcuts_ = nullptr;
  SettingsSection* updates_ = nullptr;
  SettingsRow* automaticRow_ = nullptr;
  SettingsSwitch* automatic_ = nullptr;
  SettingsRow* versionRow_ = nullptr;
  QPushButton* checkButton_ = nullptr;
  QLabel* checkOutcome_ = nullptr;
};

}  // namespace pondrel
