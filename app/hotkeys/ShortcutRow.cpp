/*
 * Shows one hot-key action's current combination and records a new one from the keyboard. A click
 * on the record button calls start, which sets the row's and the store's recording flags and
 * installs the row as an event filter on the whole application. From then on eventFilter takes
 * every key event and passes each key press to handle, which cancels, removes, records or beeps.
 * stop undoes both flags and runs from the destructor, hideEvent and each finishing branch of
 * handle. The row keeps no copy of the combination: refresh rereads the store after every
 * shortcutsChanged signal and on each change of state.
 */
#include "app/hotkeys/ShortcutRow.h"

#include "app/desktop/WorkspaceActions.h"
#include "app/hotkeys/ShortcutActionText.h"
#include "app/hotkeys/ShortcutKeys.h"
#include "app/hotkeys/ShortcutStore.h"
#include "app/localization/L10n.h"
#include "app/widgets/QtString.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace pondrel {

namespace {

// Only these four are kept; any other bit that event.modifiers() reports, such as the keypad one,
// is masked off in handle and never reaches the stored combination.
constexpr Qt::KeyboardModifiers recordedModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

/// Keys that only change the others; pressing one on the way to a combination is no answer.
bool isModifierKey(int key) {
  // The lock keys are listed too, so pressing Caps Lock while recording neither records nor beeps.
  switch (key) {
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Alt:
  case Qt::Key_AltGr:
  case Qt::Key_Meta:
  case Qt::Key_Super_L:
  case Qt::Key_Super_R:
  case Qt::Key_Hyper_L:
  case Qt::Key_Hyper_R:
  case Qt::Key_CapsLock:
  case Qt::Key_NumLock:
  case Qt::Key_ScrollLock:
    return true;
  default:
    return false;
  }
}

}  // namespace

ShortcutRow::ShortcutRow(ShortcutAction action, ShortcutStore& store, WorkspaceActions& workspace, QWidget* parent)
    : QWidget(parent), action_(action), store_(store), workspace_(workspace) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  title_ = new QLabel(q(label(action)), this);
  // The action's label is shown as plain text and is never read as rich text.
  title_->setTextFormat(Qt::PlainText);
  layout->addWidget(title_, 0, Qt::AlignVCenter);
  layout->addStretch(1);

  recordButton_ = new QPushButton(this);
  recordButton_->setToolTip(
      q(L10n::text("Click, then press the keys. Press Delete to remove the shortcut, or Esc to cancel.")));
  recordButton_->setAccessibleName(q(L10n::format("Shortcut for %@", {label(action)})));
  layout->addWidget(recordButton_, 0, Qt::AlignVCenter);
  // The same button toggles, so a second click while recording cancels through stop and leaves the
  // stored combination unchanged; mouse clicks still get through the filter by its default branch.
  connect(recordButton_, &QPushButton::clicked, this, [this] { recording_ ? stop() : start(); });

  removeButton_ = new QToolButton(this);
  removeButton_->setAutoRaise(true);
  removeButton_->setIcon(
      QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_LineEditClearButton)));
  removeButton_->setAccessibleName(q(L10n::format("Remove the shortcut for %@", {label(action)})));
  layout->addWidget(removeButton_, 0, Qt::AlignVCenter);
  // The button does not hide itself; refresh hides it once the store's shortcutsChanged signal
  // arrives.
  connect(removeButton_, &QToolButton::clicked, this, [this] { store_.set(std::nullopt, action_); });

  // Every row listens, so when ShortcutStore::set takes a combination from another action, that
  // other row updates too.
  connect(&store_, &ShortcutStore::shortcutsChanged, this, &ShortcutRow::refresh);
  refresh();
}

// Removes the application filter and clears the store's recording flag, so neither outlives the
// row.
ShortcutRow::~ShortcutRow() { stop(); }

// Each row is created with new and no parent, so the caller must take ownership.
std::vector<QWidget*> ShortcutRow::forEveryAction(ShortcutStore& store, WorkspaceActions& workspace) {
  std::vector<QWidget*> rows;
  for (ShortcutAction action : allShortcutActions)
    rows.push_back(new ShortcutRow(action, store, workspace));
  return rows;
}

void ShortcutRow::refresh() {
  auto shortcut = store_.shortcut(action_);
  QString title =
      recording_ ? q(L10n::text("Type a shortcut")) : (shortcut ? q(shortcut->display()) : q(L10n::text("None")));
  recordButton_->setText(title);
  // Buttons have no value of their own for the screen reader; the state goes with the hint.
  recordButton_->setAccessibleDescription(
      (recording_ ? q(L10n::text("Waiting for keys")) : title) + QStringLiteral(". ") +
      q(L10n::text("Press to record a new shortcut. While recording, Delete removes it and Escape cancels.")));
  // The remove button appears only when a combination exists and stays hidden while recording.
  removeButton_->setVisible(shortcut.has_value() && !recording_);
}

void ShortcutRow::start() {
  recording_ = true;
  store_.setRecording(true);
  // Installed on qApp rather than on the button, so key presses reach the row whichever widget has
  // focus.
  qApp->installEventFilter(this);
  // monitoring_ is kept apart from recording_, so stop removes the filter only when it was
  // installed.
  monitoring_ = true;
  refresh();
}

void ShortcutRow::stop() {
  // Each half is guarded by its own flag, so a second stop, such as hideEvent followed by the
  // destructor, does nothing.
  if (monitoring_) {
    qApp->removeEventFilter(this);
    monitoring_ = false;
  }
  if (recording_) {
    recording_ = false;
    store_.setRecording(false);
    refresh();
  }
}

void ShortcutRow::hideEvent(QHideEvent* event) {
  stop();
  QWidget::hideEvent(event);
}

bool ShortcutRow::eventFilter(QObject* watched, QEvent* event) {
  if (!recording_)
    return QWidget::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::ShortcutOverride:
    // Claimed, so no shortcut of any window runs on a key meant for the row.
    event->accept();
    return true;
  case QEvent::KeyPress:
    handle(static_cast<const QKeyEvent&>(*event));
    return true;
  // Releases are swallowed as well, like the presses above.
  case QEvent::KeyRelease:
    return true;
  default:
    return QWidget::eventFilter(watched, event);
  }
}

void ShortcutRow::handle(const QKeyEvent& event) {
  // A held key's repeats are ignored. A modifier pressed alone returns without a beep, so Ctrl
  // then J arrives as one press of J with Control set.
  if (event.isAutoRepeat() || isModifierKey(event.key()))
    return;
  Qt::KeyboardModifiers modifiers = event.modifiers() & recordedModifiers;
  // Can be empty for a key with no stored code; such a key then matches no branch and beeps.
  std::optional<std::uint32_t> code = ShortcutKeys::storedCode(event.nativeVirtualKey(), event.key());
  // Only a bare Esc cancels; Ctrl+Esc goes on to the record check below.
  if (code == ShortcutKeys::escape && modifiers == Qt::NoModifier) {
    stop();
    return;
  }
  if ((code == ShortcutKeys::deleteKey || code == ShortcutKeys::forwardDelete) && modifiers == Qt::NoModifier) {
    store_.set(std::nullopt, action_);
    stop();
    return;
  }
  // Shift alone is no command key: Shift+J beeps, while Ctrl+Shift+J records with both modifiers.
  bool hasCommandKey = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  std::optional<std::string> keyLabel = code ? ShortcutKeys::label(*code) : std::nullopt;
  if (hasCommandKey && keyLabel) {
    // The stored combination holds the modifiers in the form Shortcut::carbonModifiers returns.
    store_.set(Shortcut{*code, Shortcut::carbonModifiers(modifiers), *keyLabel}, action_);
    stop();
    return;
  }
  // Recording stays on after the beep, so the user can try another combination.
  workspace_.beep();
}

}  // namespace pondrel
