#pragma once

#include <QAbstractButton>

#include <functional>

namespace pondrel {

/// Base of the panel's custom-painted buttons: a plain button (no system bezel) that runs
/// its action on a click and keeps a hover flag, set when the pointer enters and cleared
/// when it leaves, without animation. It redraws when the look's contrast preference
/// changes. Subclasses paint and say which shape takes clicks.
class HoverButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit HoverButton(std::function<void()> action, QWidget* parent = nullptr);

  bool isHovering() const { return hovering_; }

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  /// The whole widget by default.
  bool hitButton(const QPoint& position) const override;

private:
  std::function<void()> action_;
  bool hovering_ = false;
};

}  // namespace pondrel
