/*
 * Shows each takeover by closing the previous windows, storing its content, settings and callback,
 * and counting it in `shownCount_`, then building one window per target screen, raising them with
 * the pointer screen's window made active, and scheduling a delayed announcement. Buttons and keys
 * reach `finish` through lambdas that compare `shownCount_` with the count captured when their
 * windows were built, so windows of a replaced takeover that are still on their way out answer
 * nothing. `finish` tears everything down before it calls the stored handler. Screen changes go
 * through a zero-interval single-shot timer that rebuilds the windows without fade, and going from
 * no screens to some calls `onScreenAppeared`.
 */
#include "app/takeover/TakeoverController.h"

#include "app/localization/FormatContext.h"
#include "app/takeover/AttentionTakeoverView.h"
#include "app/takeover/MeetingTakeoverView.h"
#include "app/takeover/ScreenSource.h"
#include "app/takeover/TakeoverWindow.h"
#include "app/theme/Accessibility.h"
#include "platform/accessibility/AccessibleAnnouncer.h"
#include "platform/system/Trace.h"
#include "platform/x11/KeyboardState.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace pondrel {

// A null `screens` or `announcer` is replaced by an owned default kept in the unique_ptrs for the
// controller's lifetime. Both timers are parented to the controller, so Qt deletes them with it.
TakeoverController::TakeoverController(FormatContext::Source formatContext, ScreenSource* screens,
                                       AlertSoundPlaying* sounds, Announcer* announcer, QObject* parent)
    : QObject(parent), formatContext_(std::move(formatContext)), screens_(screens), sounds_(sounds),
      announcer_(announcer), announcement_(new QTimer(this)), rebuildSoon_(new QTimer(this)) {
  if (!screens_) {
    ownScreens_ = std::make_unique<SystemScreenSource>();
    screens_ = ownScreens_.get();
  }
  if (!announcer_) {
    ownAnnouncer_ = std::make_unique<AccessibleAnnouncer>();
    announcer_ = ownAnnouncer_.get();
  }
  announcement_->setSingleShot(true);
  announcement_->setInterval(kAnnouncementDelayMilliseconds);
  connect(announcement_, &QTimer::timeout, this, &TakeoverController::announceNow);
  // A screen going away arrives as several signals; one rebuild follows them all.
  rebuildSoon_->setSingleShot(true);
  rebuildSoon_->setInterval(0);
  connect(rebuildSoon_, &QTimer::timeout, this, &TakeoverController::rebuild);
  // Seeded from the screens present now, so the first `changed` signal reports an appearance only
  // if there was no screen at construction.
  hadScreen_ = hasScreen();
  // A rebuild is scheduled only while a takeover is showing, but the appearance check runs on
  // every change, so `onScreenAppeared` fires even with nothing shown.
  connect(screens_, &ScreenSource::changed, this, [this] {
    if (showing_)
      rebuildSoon_->start();
    bool screen = hasScreen();
    bool appeared = screen && !hadScreen_;
    hadScreen_ = screen;
    if (appeared && onScreenAppeared)
      onScreenAppeared();
  });
}

bool TakeoverController::hasScreen() const { return !screens_->screens().isEmpty(); }

// The list is copied because `closeWindows` empties `windows_` and only schedules deletion; the
// windows are then deleted at once rather than left to a later pass of the event loop.
TakeoverController::~TakeoverController() {
  QList<TakeoverWindow*> windows = windows_;
  closeWindows();
  qDeleteAll(windows);
}

void TakeoverController::showMeeting(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions,
                                     const AlertSettings& settings, OnAction onAction) {
  show({TakeoverContent::Meeting{event, companions}}, settings, std::move(onAction));
}

void TakeoverController::showAttention(const AttentionAlert& alert, int moreWaiting, const AlertSettings& settings,
                                       OnAction onAction) {
  show({TakeoverContent::Attention{alert, moreWaiting}}, settings, std::move(onAction));
}

void TakeoverController::show(TakeoverContent content, const AlertSettings& settings, OnAction onAction) {
  closeWindows();
  // The replaced takeover's answer is dropped uncalled, and so is its announcement.
  announcement_->stop();
  pendingAnnouncement_.clear();
  content_ = std::move(content);
  settings_ = settings;
  onAction_ = std::move(onAction);
  // Tells this show's windows from earlier ones: after the first show the count is 1, and buttons
  // built then stop answering once a second show makes it 2.
  ++shownCount_;

  qCInfo(takeoverTrace).noquote() << "show" << shownCount_ << (content_->meeting() ? "meeting" : "attention")
                                  << Trace::outside(content_->windowTitle());
  // `settings_` is assigned above because `targetScreens` reads the screen choice from it.
  if (targetScreens().isEmpty()) {
    qCInfo(takeoverTrace) << "show" << shownCount_ << "found no screen: not shown";
    // Nothing to show it on (every monitor off): it is not shown, so it must neither stand in
    // the way of the next alert as an invisible takeover nor answer as if the user had seen
    // it. Whoever showed it hears of the next screen through `onScreenAppeared`.
    onAction_ = nullptr;
    content_.reset();
    showing_ = false;
    return;
  }

  showing_ = true;
  // Read before any window is up: a key down now was pressed for something else, often the
  // takeover this one replaces, and is still held.
  heldBeforeShow_ = keysDown_ ? keysDown_() : KeyboardState::keysDown();
  if (!heldBeforeShow_.empty())
    qCInfo(takeoverTrace) << "show" << shownCount_ << "comes while" << heldBeforeShow_.size() << "keys are held";
  // The sound plays only when the settings ask for it and a player was given.
  if (settings_.soundEnabled && sounds_)
    sounds_->play(AlertSoundPlaying::Request::alert(settings_));
  buildWindows(true);
  raise();
  announceLater();
}

// An answer arriving with nothing showing, such as a second key press after the first one
// answered, is traced and dropped.
void TakeoverController::finish(const TakeoverAction& action, const char* by) {
  if (!showing_) {
    qCInfo(takeoverTrace).noquote() << "answer" << TakeoverAction::name(action.kind).data() << "by" << by
                                    << "with nothing showing: dropped";
    return;
  }
  qCInfo(takeoverTrace).noquote() << "answer" << shownCount_ << TakeoverAction::name(action.kind).data() << "by" << by;
  // The handler is moved to a local and `onAction_` cleared, so a reentrant `finish` or the next
  // show cannot call this callback a second time.
  OnAction handler = std::move(onAction_);
  onAction_ = nullptr;
  closeWindows();
  // Stopped so that neither a pending rebuild nor the pending announcement runs on behalf of a
  // takeover that has finished.
  rebuildSoon_->stop();
  announcement_->stop();
  showing_ = false;
  content_.reset();
  // Last: the handler may show the next takeover at once.
  if (handler)
    handler(action);
}

// The same teardown as `finish`, without calling the handler.
void TakeoverController::dismiss() {
  if (showing_)
    qCInfo(takeoverTrace) << "close" << shownCount_ << "without answer";
  closeWindows();
  rebuildSoon_->stop();
  announcement_->stop();
  showing_ = false;
  content_.reset();
  onAction_ = nullptr;
  // The windows whose buttons held focus are gone, so no focus-out will ever arrive to bring the
  // count back down.
  focusedButtons_ = 0;
}

// Routed through `finish` so it is traced and does nothing when nothing is showing.
void TakeoverController::dismissByUser() { finish(TakeoverAction::dismiss(), "dismissByUser"); }

void TakeoverController::activatePrimary() {
  if (showing_ && content_)
    finish(content_->primaryAction(), "activatePrimary");
}

// `windows_` is emptied before any window is touched, so nothing reached while hiding them still
// finds the old list.
void TakeoverController::closeWindows() {
  QList<TakeoverWindow*> windows = std::move(windows_);
  windows_.clear();
  keyWindow_ = nullptr;
  for (TakeoverWindow* window : windows) {
    window->detach();
    window->hide();
    // Later: a button of this window may be the caller, still inside its click.
    window->deleteLater();
  }
}

// With no screens every choice returns an empty list, because `mid(0, 1)` of an empty list is
// empty. For `pointer`, a pointer at (3000, 200) over screens spanning 0–1919 and 1920–3839 picks
// the second one; a pointer outside every screen falls back to the first.
QList<QScreen*> TakeoverController::targetScreens() const {
  QList<QScreen*> screens = screens_->screens();
  switch (settings_.takeoverScreens) {
  case TakeoverScreens::all:
    return screens;
  case TakeoverScreens::main:
    return screens.mid(0, 1);
  case TakeoverScreens::pointer: {
    QPoint pointer = screens_->pointer();
    for (QScreen* screen : screens)
      if (screen->geometry().contains(pointer))
        return {screen};
    return screens.mid(0, 1);
  }
  }
  return screens;
}

QScreen* TakeoverController::pointerScreen() const {
  QList<QScreen*> screens = screens_->screens();
  QPoint pointer = screens_->pointer();
  for (QScreen* screen : screens)
    if (screen->geometry().contains(pointer))
      return screen;
  // `value(0, nullptr)` gives null for an empty list instead of indexing past its end.
  return screens.value(0, nullptr);
}

void TakeoverController::buildWindows(bool fade) {
  if (!content_)
    return;
  // Buttons of new windows start without focus.
  focusedButtons_ = 0;
  bool fading = fade && !Accessibility::reduceMotion();
  QString title = QString::fromStdString(content_->windowTitle());
  // The lambdas outlive this call inside the windows; the QPointer makes them do nothing once the
  // controller is gone.
  QPointer<TakeoverController> self(this);
  std::uint64_t shown = shownCount_;
  auto answer = [self, shown](const TakeoverAction& action) {
    if (self && self->shownCount_ == shown)
      self->finish(action, "button");
    else if (self)
      qCInfo(takeoverTrace).noquote() << "button" << TakeoverAction::name(action.kind).data() << "of replaced takeover"
                                      << shown << "dropped";
  };

  // Read once, so every screen's view writes the same time.
  FormatContext context = formatContext_();
  for (QScreen* screen : targetScreens()) {
    QWidget* view = nullptr;
    if (const TakeoverContent::Meeting* meeting = content_->meeting())
      view = new MeetingTakeoverView(meeting->event, meeting->companions, settings_, context, answer);
    else
      view = new AttentionTakeoverView(content_->attention()->alert, content_->attention()->moreWaiting, settings_,
                                       context, answer);
    auto* window = new TakeoverWindow(view, title);
    // A rebuild passes the keys held at the original show, not the keys held at the moment of the
    // rebuild.
    window->setKeysHeldBefore(heldBeforeShow_);
    window->place(screen);
    // Returning false for a replaced takeover lets the window treat the key as unhandled.
    window->setKeyHandler([self, shown](int key) {
      if (self && self->shownCount_ != shown)
        qCInfo(takeoverTrace) << "key" << Qt::Key(key) << "of replaced takeover" << shown << "dropped";
      return self && self->shownCount_ == shown && self->handleKey(key);
    });
    window->setFocusHandler([self, shown](bool focused) {
      if (self && self->shownCount_ == shown)
        self->buttonFocusChanged(focused);
    });
    // Windows meant to fade start fully transparent; they are not shown until `raise`.
    window->setWindowOpacity(fading ? 0 : 1);
    windows_.append(window);
  }
  if (!fading)
    return;
  for (TakeoverWindow* window : windows_) {
    // Parented to the window and deleted when it stops, so it never outlives the window it
    // animates.
    auto* fadeIn = new QPropertyAnimation(window, "windowOpacity", window);
    fadeIn->setDuration(kFadeMilliseconds);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

void TakeoverController::raise() {
  if (windows_.isEmpty())
    return;
  QScreen* pointer = pointerScreen();
  // Falls back to the first window when none lies on the pointer's screen.
  keyWindow_ = windows_.first();
  for (TakeoverWindow* window : windows_)
    if (window->screen() == pointer) {
      keyWindow_ = window;
      break;
    }
  // The key window is shown last, so it ends up in front of the others and takes activation.
  for (TakeoverWindow* window : windows_)
    if (window != keyWindow_)
      window->showInFront();
  keyWindow_->showInFront();
  keyWindow_->activateWindow();
  qCInfo(takeoverTrace) << "show" << shownCount_ << "raised on" << windows_.size() << "screens";
}

// Does nothing unless a takeover is showing, and brings back no fade, sound or announcement.
void TakeoverController::rebuild() {
  if (!showing_)
    return;
  closeWindows();
  buildWindows(false);
  raise();
}

void TakeoverController::announceLater() {
  if (!content_)
    return;
  // The text is composed at show time, so its countdown refers to that moment even though it is
  // spoken half a second later.
  pendingAnnouncement_ = QString::fromStdString(content_->announcement(formatContext_().now()));
  announcement_->start();
}

void TakeoverController::announceNow() {
  // Skipped if the takeover finished within the delay or has no windows.
  if (!showing_ || windows_.isEmpty())
    return;
  announcer_->announce(pendingAnnouncement_);
}

// Null when no announcement is pending.
QTimer* TakeoverController::announcementTimer() const { return announcement_->isActive() ? announcement_ : nullptr; }

bool TakeoverController::handleKey(int key) {
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // A focused takeover button takes Return itself.
    if (focusedButtons_ > 0)
      return false;
    if (content_)
      finish(content_->primaryAction(), "Return key");
    return true;
  case Qt::Key_Escape:
    // Always claimed; `finish` drops it when nothing is showing.
    finish(TakeoverAction::dismiss(), "Esc key");
    return true;
  default:
    return false;
  }
}

void TakeoverController::buttonFocusChanged(bool focused) {
  // Clamped at 0 so an unmatched focus-out cannot go negative; focus moving between two buttons
  // adds 1 and subtracts 1.
  focusedButtons_ = std::max(0, focusedButtons_ + (focused ? 1 : -1));
}

}  // namespace pondrel
