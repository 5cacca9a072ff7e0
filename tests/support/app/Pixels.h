#pragma once

#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace pondrel::testing {

/// The widget and its children drawn into a transparent image of its size.
inline QImage rendered(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

/// The runs of rows with ink (any pixel not transparent) separated by empty rows: the drawn
/// lines of a text rendered on its own.
inline int inkBands(const QImage& image) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x)
      ink = image.pixelColor(x, y).alpha() > 40;
    if (ink && !inBand)
      ++bands;
    inBand = ink;
  }
  return bands;
}

/// Colours equal within `tolerance` in every channel, alpha included.
inline bool near(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

/// `color` drawn over `background` (both taken as opaque results).
inline QColor over(const QColor& color, const QColor& background) {
  double a = color.alphaF();
  return QColor::fromRgbF(static_cast<float>(color.redF() * a + background.redF() * (1 - a)),
                          static_cast<float>(color.greenF() * a + background.greenF() * (1 - a)),
                          static_cast<float>(color.blueF() * a + background.blueF() * (1 - a)));
}

inline void sendEnter(QWidget& widget) {
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&widget, &enter);
}

inline void sendLeave(QWidget& widget) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&widget, &leave);
}

}  // namespace pondrel::testing
