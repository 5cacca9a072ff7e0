#include "app/headsup/BannerPanel.h"

#include "app/localization/L10n.h"
#include "platform/x11/WindowStates.h"

#include <QVBoxLayout>
#include <QWindow>

namespace pondrel {

BannerPanel::BannerPanel(BannerContent content, bool largeText, FormatContext context,
                         BannerView::ActionHandler onAction)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      excludedFromCapture_(excludesFromCapture(content)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  QString name = QString::fromStdString(L10n::text("Pondrel banner"));
  setWindowTitle(name);
  setAccessibleName(name);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new BannerView(std::move(content), largeText, std::move(context), std::move(onAction), this);
  layout->addWidget(view_);
  setFixedSize(view_->sizeHint());
  // The mark goes on the native window, so it is there before the banner is first mapped.
  winId();
  WindowStates::markExcludedFromCapture(windowHandle(), excludedFromCapture_);
}

bool BannerPanel::excludesFromCapture(const BannerContent& content) {
  switch (content.kind) {
  case BannerContent::Kind::heldMeeting:
  case BannerContent::Kind::note:
  case BannerContent::Kind::heldWaiting:
  case BannerContent::Kind::heldTimer:
    return true;
  case BannerContent::Kind::dailyPreview:
    return !content.preview || content.preview->titlesHidden;
  case BannerContent::Kind::headsUp:
  case BannerContent::Kind::meetingNow:
    return false;
  }
  return true;
}

}  // namespace pondrel
