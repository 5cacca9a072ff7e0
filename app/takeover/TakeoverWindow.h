#pragma once

#include "app/takeover/PondrelButton.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace pondrel {

/// One window of a takeover: frameless, full-screen on one screen, above other windows (on
/// X11 also on every desktop), translucent around the view it hosts. Keys that the focused
/// button leaves alone (Esc always; Return and Enter when no button has focus) are offered
/// to the key handler first. It tells the focus handler when a takeover button inside it
/// gains or loses keyboard focus.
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

  /// Puts the window on `screen`, covering it.
  void place(QScreen* screen);
  /// Shows it full-screen in front of other windows.
  void showInFront();

  void buttonFocusChanged(bool focused) override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* view_;
  KeyHandler onKey_;
  FocusHandler onFocus_;
};

}  // namespace pondrel
