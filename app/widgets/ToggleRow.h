#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <string>

namespace pondrel {

class Switch;

/// A two-way reference to a flag its owner keeps: reading gives the current value, writing
/// changes the owner's value.
struct FlagBinding {
  std::function<bool()> get;
  std::function<void(bool)> set;
};

/// A settings line: an icon tile, a title and a switch. A click anywhere on the row writes
/// the opposite value through the binding; the owner decides what follows (the panel saves
/// the setting). Screen readers meet the row as one check box named by the title whose
/// value is the caller's word for on or off; the switch inside is not exposed.
class ToggleRow : public QAbstractButton {
  Q_OBJECT
public:
  /// What screen readers say for each state: "On" and "Off" in the user's language.
  struct StateWords {
    QString on;
    QString off;
  };

  ToggleRow(std::string symbol, QString title, FlagBinding isOn, StateWords words, QWidget* parent = nullptr);

  bool isOn() const;
  /// Brings the switch to the bound value, sliding as a click does; for a value changed
  /// elsewhere.
  void sync();
  /// The word for the current state.
  QString stateText() const;

  QColor symbolColor() const;
  QColor tileColor() const;
  const Switch& drawnSwitch() const { return *switch_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
  void flip();

  std::string symbol_;
  FlagBinding isOn_;
  StateWords words_;
  Switch* switch_;
};

}  // namespace pondrel
