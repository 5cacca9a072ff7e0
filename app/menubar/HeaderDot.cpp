/*
 * Paints a dot inside a fading accent halo, then fills the dot with a gradient from highlight to
 * accent.
 */
#include "app/menubar/HeaderDot.h"

#include "app/theme/Theme.h"

#include <QPainter>
#include <QRadialGradient>

namespace pondrel {

HeaderDot::HeaderDot(QWidget* parent) : QWidget(parent) {
  // 11 plus 6 on each side gives a 23-point square, with dotRect centred in it.
  int side = static_cast<int>(kDot + 2 * kGlowRadius);
  setFixedSize(side, side);
}

void HeaderDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  QRectF box = dotRect();
  QColor glow = Theme::accent();
  glow.setAlphaF(0.9f * 0.6f);
  QColor clear = glow;
  clear.setAlphaF(0);
  QRadialGradient halo(box.center(), kDot / 2 + kGlowRadius);
  halo.setColorAt(0, glow);
  // The stop at 5.5 over 11.5, about 0.48, keeps the halo solid under the dot and fades it across
  // the 6-point ring around it.
  halo.setColorAt(kDot / 2 / (kDot / 2 + kGlowRadius), glow);
  halo.setColorAt(1, clear);
  painter.setBrush(halo);
  painter.drawEllipse(box.center(), kDot / 2 + kGlowRadius, kDot / 2 + kGlowRadius);

  // Offsetting the gradient's centre to 35 percent of the dot puts the highlight toward the upper
  // left.
  QRadialGradient fill(box.left() + box.width() * 0.35, box.top() + box.height() * 0.35, 8);
  fill.setColorAt(0, Theme::highlight());
  fill.setColorAt(1, Theme::accent());
  painter.setBrush(fill);
  painter.drawEllipse(box);
}

}  // namespace pondrel
