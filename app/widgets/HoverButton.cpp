/*
 * Custom-painted button base: Qt's enter, leave and focus events feed two private setters that
 * store a flag, ask for a redraw and then call a virtual hook, while clicks and runAction share
 * one stored action.
 */
#include "app/widgets/HoverButton.h"

#include "app/theme/Accessibility.h"

namespace pondrel {

HoverButton::HoverButton(std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
  setAttribute(Qt::WA_Hover);
  // Like the platform's plain buttons, a click does not take keyboard focus; Tab does.
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QAbstractButton::clicked, this, &HoverButton::runAction);
  // Redraws on a contrast change; with this as context, the connection ends when the button is
  // destroyed.
  connect(&Accessibility::source(), &DisplayPreferencesSource::changed, this, [this] { update(); });
}

void HoverButton::runAction() {
  // A button built with an empty action clicks without effect.
  if (action_)
    action_();
}

void HoverButton::enterEvent(QEnterEvent* event) {
  setHovering(true);
  QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
  setHovering(false);
  QAbstractButton::leaveEvent(event);
}

void HoverButton::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  setFocused(true);
}

void HoverButton::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  setFocused(false);
}

void HoverButton::setHovering(bool hovering) {
  // Repeated enter or leave events with no change skip both the redraw and the hook.
  if (hovering == hovering_)
    return;
  hovering_ = hovering;
  update();
  hoverChanged(hovering);
}

void HoverButton::setFocused(bool focused) {
  if (focused == focused_)
    return;
  focused_ = focused;
  update();
  keyboardFocusChanged(focused);
}

void HoverButton::hoverChanged(bool) {}
void HoverButton::keyboardFocusChanged(bool) {}

bool HoverButton::hitButton(const QPoint& position) const { return rect().contains(position); }

}  // namespace pondrel
