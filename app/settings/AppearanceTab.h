#pragma once

#include "app/settings/SettingsPage.h"
#include "core/model/SettingsValues.h"

#include <QImage>

class QComboBox;

namespace pondrel {

class SettingsStore;
class SettingsSwitch;

/// The Appearance tab: the look of the alerts, larger alert text, what the tray item shows
/// and whether Pondrel also keeps a window in the task bar.
class AppearanceTab final : public SettingsPage {
  Q_OBJECT

public:
  explicit AppearanceTab(SettingsStore& store, QWidget* parent = nullptr);

  QComboBox* lookPicker() const { return look_; }
  SettingsSwitch* largeText() const { return largeText_; }
  QComboBox* menuBarPicker() const { return menuBar_; }
  SettingsSwitch* showInDock() const { return dock_; }

  void refresh();

  /// The 16 x 16 swatch of a look: a disc of its background colour with a faint white rim
  /// and a dot of its accent colour; black or orange where a colour text does not read.
  static QImage swatch(Look look, double scale = 1.0);

private:
  SettingsStore& store_;
  QComboBox* look_ = nullptr;
  SettingsSwitch* largeText_ = nullptr;
  QComboBox* menuBar_ = nullptr;
  SettingsSwitch* dock_ = nullptr;
};

}  // namespace pondrel
