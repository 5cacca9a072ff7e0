/*
 * Paints the widget's whole rectangle as one rounded shape in the resolved background colour.
 */
#include "widgetviews/WidgetBackground.h"

#include "widgetviews/WidgetColors.h"

#include <QPainter>
#include <QPainterPath>

namespace pondrel {

WidgetBackground::WidgetBackground(const WidgetSnapshot::Colors& colors, double radius, QWidget* parent)
    : QWidget(parent), color_(widgetColor(colors.background, Qt::black)), radius_(radius) {
  // Keeps the corners outside the rounded path see-through.
  setAttribute(Qt::WA_TranslucentBackground);
}

void WidgetBackground::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(shape, color_);
}

}  // namespace pondrel
