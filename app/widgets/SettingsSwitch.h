#pragma once

#include <QAbstractButton>

namespace pondrel {

/// The on/off switch of the settings rows: a checkable button drawn as a sliding pill.
/// Disabled, it is dimmed and keeps its state.
class SettingsSwitch final : public QAbstractButton {
  Q_OBJECT

public:
  explicit SettingsSwitch(QWidget* parent = nullptr);

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pondrel
