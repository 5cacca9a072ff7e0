/*
 * Tracks pointer hover for custom buttons and repaints on each hover change and on each display
 * preference change. Clicks are forwarded to the stored action.
 */
#include "app/menubar/HoverButton.h"

#include "app/theme/Accessibility.h"

namespace pondrel {

HoverButton::HoverButton(std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::TabFocus);
  // With an empty action, a click does nothing rather than call an empty function.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_)
      action_();
  });
  // Repaints so that contrast-dependent borders in subclasses follow the preference at once.
  connect(&Accessibility::source(), &DisplayPreferencesSource::changed, this, [this] { update(); });
}

void HoverButton::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
  hovering_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

bool HoverButton::hitButton(const QPoint& position) const { return rect().contains(position); }

}  // namespace pondrel
