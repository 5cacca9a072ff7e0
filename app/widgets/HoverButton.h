#pragma once

#include <QAbstractButton>

#include <functional>

namespace pondrel {

/// Base of every custom-painted button of the panel, the banner and the takeovers: a plain
/// button (no system bezel) that runs its action on a click, keeps a hover flag (set when the
/// pointer enters, cleared when it leaves) and a keyboard-focus flag, and redraws when either
/// changes or the desktop's contrast preference does. Subclasses paint, say which shape
/// takes clicks and react to hover or focus beyond the redraw.
class HoverButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit HoverButton(std::function<void()> action, QWidget* parent = nullptr);

  bool isHovering() const { return hovering_; }
  bool hasKeyboardFocus() const { return focused_; }

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  /// The whole widget by default.
  bool hitButton(const QPoint& position) const override;

  /// After the hover flag changed and a redraw was asked for.
  virtual void hoverChanged(bool hovering);
  /// After the focus flag changed and a redraw was asked for.
  virtual void keyboardFocusChanged(bool focused);
  /// Runs the action, as a click does.
  void runAction();

private:
  void setHovering(bool hovering);
  void setFocused(bool focused);

  std::function<void()> action_;
  bool hovering_ = false;
  bool focused_ = false;
};

}  // namespace pondrel
