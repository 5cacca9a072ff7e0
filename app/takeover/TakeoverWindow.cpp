#include "app/takeover/TakeoverWindow.h"

#include "app/theme/TextBounds.h"
#include "platform/x11/WindowStates.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace pondrel {

TakeoverWindow::TakeoverWindow(QWidget* view, const QString& title)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), view_(view) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  // The title names the meeting; the window manager and the task bar lay it out on one line.
  QString shown = TextBounds::shownPart(title, 1);
  setWindowTitle(shown);
  setAccessibleName(shown);
  view_->setParent(this);
  view_->setGeometry(rect());
}

void TakeoverWindow::detach() {
  onKey_ = nullptr;
  onFocus_ = nullptr;
}

void TakeoverWindow::place(QScreen* screen) {
  if (!screen)
    return;
  setScreen(screen);
  setGeometry(screen->geometry());
  // Asked for before the window is mapped, so the window manager places it on every desktop
  // from the start.
  create();
  WindowStates::keepOnAllDesktops(windowHandle());
}

void TakeoverWindow::showInFront() {
  showFullScreen();
  raise();
  WindowStates::keepOnAllDesktops(windowHandle());
}

void TakeoverWindow::buttonFocusChanged(bool focused) {
  if (onFocus_)
    onFocus_(focused);
}

void TakeoverWindow::keyPressEvent(QKeyEvent* event) {
  // Copied first: the handler may close this window.
  KeyHandler handler = onKey_;
  if (handler && handler(event->key())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TakeoverWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_->setGeometry(rect());
}

}  // namespace pondrel
