/*
 * Paints a stripe kWidth wide with corners of radius 2, shortened by inset at the top and bottom,
 * in a colour fetched at each paint. The fixed-colour constructor uses no inset.
 */
#include "app/widgets/ColorStripe.h"

#include "app/theme/Painting.h"

#include <QPainter>

#include <utility>

namespace pondrel {

ColorStripe::ColorStripe(QColor color, QWidget* parent) : ColorStripe([color] { return color; }, 0, parent) {}

ColorStripe::ColorStripe(std::function<QColor()> color, int inset, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), inset_(inset) {
  setFixedWidth(kWidth);
  // The width is fixed; the height follows the layout.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void ColorStripe::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color());
  painter.drawPath(Painting::roundedRect(QRectF(rect()).adjusted(0, inset_, 0, -inset_), 2));
}

}  // namespace pondrel
