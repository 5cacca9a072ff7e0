/*
 * Builds the banner's close cross. It is a fixed 20-point frame that passes clicks to the given
 * action. It paints the cross symbol centred in that frame, in a dimmed white that is read again
 * at each paint.
 */
#include "app/headsup/BannerCloseButton.h"

#include "app/localization/L10n.h"
#include "app/theme/Symbols.h"
#include "app/theme/Theme.h"

#include <QPainter>

namespace pondrel {

BannerCloseButton::BannerCloseButton(std::function<void()> action, QWidget* parent)
    : HoverButton(std::move(action), parent) {
  setAccessibleName(QString::fromStdString(L10n::text("Close")));
  setAccessibleDescription(QString::fromStdString(L10n::text("Dismisses this banner.")));
  setCursor(Qt::PointingHandCursor);
  // With no focus, a click on the cross never moves keyboard focus into the banner.
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kFrame, kFrame);
}

QColor BannerCloseButton::color() const { return Theme::dimmedWhite(0.62); }

void BannerCloseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  Symbols::draw(painter, QRectF(rect()), "xmark", kSymbolSize, color());
}

}  // namespace pondrel
