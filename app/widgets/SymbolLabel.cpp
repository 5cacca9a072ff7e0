/*
 * Measures and draws one row made of a symbol glyph followed by a title. size() adds the glyph's
 * advance, the spacing and the title's advance, and takes the taller of the two fonts' heights.
 * draw() cuts the title to the room left after the glyph and spacing, then centres the whole group
 * in the box. A symbol with no glyph measures 0 wide, so the title then starts one spacing from
 * the group's left.
 */
#include "app/widgets/SymbolLabel.h"

#include "app/theme/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace pondrel {

namespace {

double symbolWidth(const std::string& symbol, double size) {
  auto glyph = Symbols::glyph(symbol);
  return glyph ? QFontMetricsF(Symbols::font(size)).horizontalAdvance(*glyph) : 0.0;
}

}  // namespace

QSizeF SymbolLabel::size() const {
  QFontMetricsF title(titleFont);
  QFontMetricsF symbolMetrics(Symbols::font(symbolSize));
  double width = symbolWidth(symbol, symbolSize) + spacing + title.horizontalAdvance(this->title);
  return {width, std::max(title.height(), symbolMetrics.height())};
}

void SymbolLabel::draw(QPainter& painter, const QRectF& box, const QColor& color) const {
  double glyphWidth = symbolWidth(symbol, symbolSize);
  QFontMetricsF metrics(titleFont);
  // Clamped at 0 so a box narrower than the glyph gives an empty title rather than a negative
  // width. Example: a 100-wide box, a 12-wide glyph and spacing 6 leave 82.
  double available = std::max(0.0, box.width() - glyphWidth - spacing);
  QString shown = metrics.elidedText(title, Qt::ElideRight, available);
  double width = glyphWidth + spacing + metrics.horizontalAdvance(shown);
  // An oversized group is not given a negative offset: it starts at the box's left edge.
  double left = box.left() + std::max(0.0, (box.width() - width) / 2);

  Symbols::draw(painter, QRectF(left, box.top(), glyphWidth, box.height()), symbol, symbolSize, color);
  // Font and pen are restored afterwards, so the caller's painter settings are left unchanged.
  painter.save();
  painter.setFont(titleFont);
  painter.setPen(color);
  painter.drawText(QRectF(left + glyphWidth + spacing, box.top(), available, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  painter.restore();
}

}  // namespace pondrel
