/*
 * Paints a fixed-size, antialiased circle that fills the widget, in a colour fetched from a
 * function at each paint. The QColor constructor wraps its fixed colour in such a function.
 */
#include "app/widgets/ColorDot.h"

#include <QPainter>

#include <utility>

namespace pondrel {

ColorDot::ColorDot(QColor color, int diameter, QWidget* parent)
    : ColorDot([color] { return color; }, diameter, parent) {}

ColorDot::ColorDot(std::function<QColor()> color, int diameter, QWidget* parent)
    : QWidget(parent), color_(std::move(color)) {
  setFixedSize(diameter, diameter);
}

void ColorDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color());
  painter.drawEllipse(QRectF(rect()));
}

}  // namespace pondrel
