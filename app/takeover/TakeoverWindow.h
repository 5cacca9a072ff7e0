#pragma once

#include "app/takeover/PondrelButton.h"
#include "platform/x11/HeldKeys.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <vector>

namespace pondrel {

/// One window of a takeover: frameless, full-screen on one screen, above other windows (on
/// X11 also on every desktop), translucent around the view it hosts. Keys that the focused
/// button leaves alone (Esc always; Return and Enter when no button has focus) are offered
/// to the key handler first. It tells the focus handler when a takeover button inside it
/// gains or loses keyboard focus.
///
/// The keys that answer a takeover (Esc, Return, keypad Enter, Space) count only when they
/// go down after the takeover came: one held since before, for whatever had the keyboard
/// then (the takeover this one replaced, another program), repeats into the window and
/// answers nothing until it is let go; and no key answers through a window that does not
/// have the keyboard. The user answers what is in front of them, never what came under a
/// held key.
class TakeoverWindow : public QWidget, public ButtonFocusListener {
  Q_OBJECT
public:
  /// Takes a Qt key; true when it handled the key.
  using KeyHandler = std::function<bool(int key)>;
  using FocusHandler = std::function<void(bool focused)>;

  TakeoverWindow(QWidget* view, const QString& title);

  QWidget* view() const { return view_; }
  void setKeyHandler(KeyHandler handler) { onKey_ = std::move(handler); }
  void setFocusHandler(FocusHandler handler) { onFocus_ = std::move(handler); }
  /// Both handlers dropped: a window on its way out answers nothing.
  void detach();
  /// The X key codes that were down before the takeover came; they answer nothing until
  /// they are let go.
  void setKeysHeldBefore(const std::vector<std::uint8_t>& codes);

  /// Puts the window on `screen`, covering it.
  void place(QScreen* screen);
  /// Shows it full-screen in front of other windows.
  void showInFront();

  void buttonFocusChanged(bool focused) override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// Sees the keys of the native window before the focused button does.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  /// Watches the native window's keys once there is one.
  void watchKeys();
  /// Whether a key event of the native window goes on to the view and the handler.
  bool admits(const QKeyEvent& event);

  QWidget* view_;
  KeyHandler onKey_;
  FocusHandler onFocus_;
  QPointer<QWindow> watched_;
  /// Whether the window has the keyboard, so that its keys may answer.
  bool hasKeyboard_ = false;
  /// The keys held down now, as far as the window has seen them go down and up.
  HeldKeys held_;
};

}  // namespace pondrel
