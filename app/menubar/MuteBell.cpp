/*
 * Draws the per-meeting mute button as a filled capsule with a bell symbol. The muted flag is
 * fixed at construction and picks the symbol, its colour, the tooltip and the spoken name, while
 * hover only brightens an unmuted bell and its fill.
 */
#include "app/menubar/MuteBell.h"

#include "app/localization/L10n.h"
#include "app/theme/Painting.h"
#include "app/theme/Symbols.h"
#include "app/theme/Theme.h"

#include <QPainter>

namespace pondrel {

MuteBell::MuteBell(bool muted, std::function<void()> action, QWidget* parent)
    : HoverButton(std::move(action), parent), muted_(muted) {
  setFixedSize(kWidth, kHeight);
  setToolTip(QString::fromStdString(
      L10n::text(muted ? "Muted. Click to alert for this meeting again." : "Mute this meeting")));
  setAccessibleName(QString::fromStdString(L10n::text(muted ? "Unmute this meeting" : "Mute this meeting")));
}

std::string MuteBell::symbol() const { return muted_ ? "bell.slash.fill" : "bell"; }

QColor MuteBell::symbolColor() const {
  if (muted_)
    return Theme::highlight();
  return isHovering() ? Theme::text() : Theme::dimmedWhite(0.62);
}

// Muted or hovered gives white at 0.12 alpha, otherwise 0.05, so a muted bell keeps the hovered
// fill.
QColor MuteBell::fillColor() const { return QColor::fromRgbF(1, 1, 1, isHovering() || muted_ ? 0.12f : 0.05f); }

void MuteBell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF shape = rect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(fillColor());
  painter.drawPath(Painting::capsule(shape));
  Symbols::draw(painter, shape, symbol(), 11.5, symbolColor());
}

}  // namespace pondrel
