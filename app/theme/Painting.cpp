/*
 * Small painting helpers shared by surfaces: rounded paths with clamped radii, an inner border, a
 * vertical gradient and colour arithmetic.
 */
#include "app/theme/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace pondrel::Painting {

QPainterPath roundedRect(const QRectF& rect, double radius) {
  // Radius limited to half the shorter side: a 100 by 40 rect with radius 30 gets 20.
  double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
  QPainterPath path;
  path.addRoundedRect(rect, r, r);
  return path;
}

QPainterPath capsule(const QRectF& rect) { return roundedRect(rect, std::min(rect.width(), rect.height()) / 2); }

void innerBorder(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width) {
  if (width <= 0 || color.alpha() == 0)
    return;
  double half = width / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(color, width));
  // The pen is centred on the path, so insetting by half the width keeps the stroke inside: width
  // 2 and radius 10 give a path inset by 1 with radius 9.
  painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)));
  painter.restore();
}

QBrush verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return QBrush(gradient);
}

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

QColor mix(const QColor& from, const QColor& to, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Each channel, alpha too, goes linearly between the two colours; t is clamped to 0 to 1 first.
  auto channel = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
  return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                          channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

}  // namespace pondrel::Painting
