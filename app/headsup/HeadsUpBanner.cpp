#include "app/headsup/HeadsUpBanner.h"

#include "app/headsup/BannerPanel.h"
#include "app/localization/FormatContext.h"
#include "app/theme/Accessibility.h"
#include "platform/accessibility/AccessibleAnnouncer.h"
#include "platform/x11/WindowStates.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace pondrel {

HeadsUpBanner::HeadsUpBanner(FormatContext::Source formatContext, AlertSoundPlaying* sounds, Announcer* announcer,
                             QObject* parent)
    : QObject(parent), formatContext_(std::move(formatContext)), sounds_(sounds), announcer_(announcer) {
  if (!announcer_) {
    ownAnnouncer_ = std::make_unique<AccessibleAnnouncer>();
    announcer_ = ownAnnouncer_.get();
  }
}

HeadsUpBanner::~HeadsUpBanner() { close(); }

void HeadsUpBanner::show(const BannerContent& content, const std::optional<AlertSoundPlaying::Request>& sound,
                         ActionHandler onAction) {
  close();
  onAction_ = std::move(onAction);

  // A press on a banner that was already replaced (its window lingers until the event loop
  // deletes it) must neither close the new banner nor reach its caller.
  std::uint64_t shown = ++shownCount_;
  QPointer<HeadsUpBanner> self(this);
  auto forward = [self, shown](const BannerAction& action) {
    if (!self || self->shownCount_ != shown)
      return;
    // Closing first clears the stored handler, so a second press reaches nobody.
    ActionHandler handler = std::move(self->onAction_);
    self->close();
    if (handler)
      handler(action);
  };
  FormatContext context = formatContext_();
  Date now = context.now();
  auto* panel = new BannerPanel(content, largeText && largeText(), std::move(context), forward);
  place(*panel);
  fadeIn(*panel);
  panel_ = panel;

  announcer_->announce(QString::fromStdString(panel->view().announcement(now)));
  if (sound)
    play(*sound);

  closeTimer_ = new QTimer(this);
  closeTimer_->setSingleShot(true);
  closeTimer_->setInterval(autoCloseSeconds(content) * 1000);
  connect(closeTimer_, &QTimer::timeout, this, &HeadsUpBanner::closeByTimer);
  closeTimer_->start();
}

void HeadsUpBanner::close() {
  if (closeTimer_) {
    closeTimer_->stop();
    closeTimer_->deleteLater();
    closeTimer_ = nullptr;
  }
  onAction_ = nullptr;
  if (BannerPanel* panel = panel_) {
    panel_ = nullptr;
    panel->hide();
    // Deleted later: a button of this panel may be the caller, still inside its click.
    panel->deleteLater();
  }
}

void HeadsUpBanner::closeByTimer() { close(); }

int HeadsUpBanner::autoCloseSeconds(const BannerContent& content) {
  switch (content.kind) {
  case BannerContent::Kind::headsUp:
    return 10;
  case BannerContent::Kind::note:
    return 6;
  case BannerContent::Kind::meetingNow:
  case BannerContent::Kind::heldMeeting:
  case BannerContent::Kind::dailyPreview:
  case BannerContent::Kind::heldWaiting:
  case BannerContent::Kind::heldTimer:
    return 45;
  }
  return 45;
}

QScreen* HeadsUpBanner::targetScreen(QPoint pointer) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().contains(pointer))
      return screen;
  return QGuiApplication::primaryScreen();
}

QPoint HeadsUpBanner::origin(QSize size, QRect available) {
  return {available.x() + available.width() - size.width() - kRightInset, available.y() + kTopInset};
}

void HeadsUpBanner::place(BannerPanel& panel) const {
  QScreen* screen = targetScreen(QCursor::pos());
  if (!screen)
    return;
  panel.setScreen(screen);
  // The card, not the clear margin around it, keeps its distance from the screen's edges.
  int margin = BannerPanel::kShadowMargin;
  QSize card = panel.size() - QSize(2 * margin, 2 * margin);
  panel.move(origin(card, screen->availableGeometry()) - QPoint(margin, margin));
}

void HeadsUpBanner::fadeIn(BannerPanel& panel) {
  const bool still = Accessibility::reduceMotion();
  panel.setWindowOpacity(still ? 1 : 0);
  panel.show();
  // Asked again once mapped, for a window manager that set its own desktop while mapping.
  WindowStates::keepOnAllDesktops(panel.windowHandle());
  if (still)
    return;
  auto* fade = new QPropertyAnimation(&panel, "windowOpacity", &panel);
  fade->setDuration(kFadeMilliseconds);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void HeadsUpBanner::play(const AlertSoundPlaying::Request& sound) {
  if (sounds_)
    sounds_->play(sound);
}

}  // namespace pondrel
