#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <string>

class QPainter;

namespace pondrel {

/// A symbol and a title on one line, centred vertically, as the panel's buttons show them.
struct SymbolLabel {
  std::string symbol;
  double symbolSize = 12;
  QString title;
  QFont titleFont;
  double spacing = 6;

  QSizeF size() const;
  /// Draws the label centred in `box`; a title too wide for it is cut with "…".
  void draw(QPainter& painter, const QRectF& box, const QColor& color) const;
};

}  // namespace pondrel
