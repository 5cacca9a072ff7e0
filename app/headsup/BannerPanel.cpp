/*
 * Builds the top-level window for one banner: a frameless, translucent tool window holding a
 * single BannerView inside a margin where the view's drop shadow is drawn. The window is sized
 * once from the view's size hint. Its capture mark and all-desktops state are set on the native
 * window during construction, before it is first shown.
 */
#include "app/headsup/BannerPanel.h"

#include "app/localization/L10n.h"
#include "platform/x11/WindowStates.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>
#include <QWindow>

namespace pondrel {

BannerPanel::BannerPanel(BannerContent content, bool largeText, FormatContext context,
                         BannerView::ActionHandler onAction)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      excludedFromCapture_(excludesFromCapture(content)) {
  // Together with WindowDoesNotAcceptFocus, showing without activating keeps the banner from
  // taking focus from the window the user works in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  QString name = QString::fromStdString(L10n::text("Pondrel banner"));
  setWindowTitle(name);
  setAccessibleName(name);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin);
  view_ = new BannerView(std::move(content), largeText, std::move(context), std::move(onAction), this);
  layout->addWidget(view_);
  auto* shadow = new QGraphicsDropShadowEffect(view_);
  shadow->setBlurRadius(kShadowBlur);
  shadow->setOffset(0, kShadowOffset);
  shadow->setColor(QColor::fromRgbF(0, 0, 0, static_cast<float>(kShadowOpacity)));
  view_->setGraphicsEffect(shadow);
  // The view's hint already gives its height at its fixed width. For example, a 300 by 100 card
  // gives a 324 by 124 window with the 12-point margin on each side.
  setFixedSize(view_->sizeHint() + QSize(2 * kShadowMargin, 2 * kShadowMargin));
  // The mark and the desktops go on the native window, so they are there before the banner is
  // first mapped: a banner shown just before the user switches desktops must not stay behind.
  winId();
  // The winId call above creates the native window, so windowHandle() returns it for these two
  // calls.
  WindowStates::markExcludedFromCapture(windowHandle(), excludedFromCapture_);
  WindowStates::keepOnAllDesktops(windowHandle());
}

bool BannerPanel::excludesFromCapture(const BannerContent& content) {
  switch (content.kind) {
  case BannerContent::Kind::heldMeeting:
  case BannerContent::Kind::note:
  case BannerContent::Kind::heldWaiting:
  case BannerContent::Kind::heldTimer:
    return true;
  case BannerContent::Kind::dailyPreview:
    // A preview with no payload is treated like one with hidden titles and asks for exclusion too.
    return !content.preview || content.preview->titlesHidden;
  case BannerContent::Kind::headsUp:
  case BannerContent::Kind::meetingNow:
    return false;
  }
  return true;
}

}  // namespace pondrel
