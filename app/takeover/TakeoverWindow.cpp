#include "app/takeover/TakeoverWindow.h"

#include "app/theme/TextBounds.h"
#include "platform/system/Trace.h"
#include "platform/x11/WindowStates.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace pondrel {

namespace {

/// The keys that answer a takeover: Esc, Return and keypad Enter, and Space on a button.
bool answersTakeover(int key) {
  return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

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
  watchKeys();
}

void TakeoverWindow::showInFront() {
  showFullScreen();
  raise();
  WindowStates::keepOnAllDesktops(windowHandle());
  watchKeys();
}

void TakeoverWindow::watchKeys() {
  QWindow* handle = windowHandle();
  if (!handle || handle == watched_)
    return;
  handle->installEventFilter(this);
  watched_ = handle;
}

bool TakeoverWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != watched_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
    return QWidget::eventFilter(watched, event);
  return !admits(*static_cast<QKeyEvent*>(event));
}

bool TakeoverWindow::admits(const QKeyEvent& event) {
  if (!answersTakeover(event.key()))
    return true;
  // X key codes and server times; a key from elsewhere has neither, and nothing tells it
  // from a held one.
  const auto code = static_cast<std::uint8_t>(event.nativeScanCode());
  const auto time = static_cast<std::uint32_t>(event.timestamp());
  if (event.type() == QEvent::KeyRelease) {
    if (code != 0)
      held_.release(code, time);
    return true;
  }
  const bool newPress = code == 0 || held_.press(code, time);
  if (hasKeyboard_ && newPress)
    return true;
  qCInfo(takeoverTrace) << "key" << Qt::Key(event.key())
                        << (hasKeyboard_ ? "held since before the takeover came: ignored"
                                         : "reached a takeover window without the keyboard: ignored");
  return false;
}

void TakeoverWindow::buttonFocusChanged(bool focused) {
  if (onFocus_)
    onFocus_(focused);
}

void TakeoverWindow::keyPressEvent(QKeyEvent* event) {
  qCInfo(takeoverTrace) << "key" << Qt::Key(event->key()) << "pressed in a takeover window, repeat"
                        << event->isAutoRepeat() << "active" << isActiveWindow() << "answers" << bool(onKey_);
  // Copied first: the handler may close this window.
  KeyHandler handler = onKey_;
  if (handler && handler(event->key())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TakeoverWindow::setKeysHeldBefore(const std::vector<std::uint8_t>& codes) {
  held_.clear();
  for (std::uint8_t code : codes)
    held_.press(code, 0);
}

void TakeoverWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || isActiveWindow() == hasKeyboard_)
    return;
  hasKeyboard_ = isActiveWindow();
  qCInfo(takeoverTrace) << "a takeover window" << (hasKeyboard_ ? "got" : "lost") << "the keyboard; answers"
                        << bool(onKey_);
}

void TakeoverWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_->setGeometry(rect());
}

}  // namespace pondrel
