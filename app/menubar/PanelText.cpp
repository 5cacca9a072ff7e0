/*
 * Draws one panel text either on one line or wrapped by words. On one line the font shrinks down
 * to a minimum scale and the rest is elided; wrapped text stops at a line limit and its last line
 * is elided. layOut is shared by lineCount, heightForWidth and paintEvent, so measuring and
 * painting break lines the same way. The colour or brush is asked for at every paint, while
 * setText only triggers new geometry and a repaint when the text actually changes.
 */
#include "app/menubar/PanelText.h"

#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pondrel {

PanelText::PanelText(QString text, Style style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(std::move(style)) {
  // Mouse events pass through to the widget underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // A wrapping text takes the height its width gives it; a fixed height would keep one line.
  QSizePolicy policy(QSizePolicy::Preferred, style_.wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
  policy.setHeightForWidth(style_.wraps);
  setSizePolicy(policy);
  setAccessibleName(text_);
}

void PanelText::setText(const QString& text) {
  if (text == text_)
    return;
  text_ = text;
  setAccessibleName(text_);
  updateGeometry();
  update();
}

QColor PanelText::color() const { return style_.color ? style_.color() : Theme::text(); }

double PanelText::naturalWidth(const QFont& font) const {
  return style_.tabularDigits ? Fonts::tabularWidth(text_, font) : QFontMetricsF(font).horizontalAdvance(text_);
}

// Shrinks in proportion to the overflow but never below minimumScale. A text 200 wide in a 150 box
// with minimumScale 0.8 gets max(0.8, 0.75) = 0.8, and paint elides the rest. Wrapping text, a
// scale of 1 or more, an unsized widget and empty text keep the font as it is.
QFont PanelText::fittedFont() const {
  if (style_.wraps || style_.minimumScale >= 1 || width() <= 0)
    return style_.font;
  double natural = naturalWidth(style_.font);
  if (natural <= width() || natural <= 0)
    return style_.font;
  double scale = std::max(style_.minimumScale, width() / natural);
  QFont font = style_.font;
  font.setPointSizeF(style_.font.pointSizeF() * scale);
  return font;
}

// Lines are stacked at their height plus the font's leading. With a positive maxLines, line
// creation stops at that count, so text beyond the limit is never laid out and lineCount reports
// the capped number.
void PanelText::layOut(QTextLayout& layout, double width) const {
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.setFont(style_.font);
  layout.beginLayout();
  double y = 0;
  double leading = QFontMetricsF(style_.font).leading();
  for (int count = 0; style_.maxLines <= 0 || count < style_.maxLines; ++count) {
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height() + leading;
  }
  layout.endLayout();
}

int PanelText::lineCount(int width) const {
  if (!style_.wraps)
    return 1;
  QTextLayout layout(text_);
  // The width is clamped to 1 so a widget that has no size yet still lays out.
  layOut(layout, std::max(1, width));
  return layout.lineCount();
}

int PanelText::heightForWidth(int width) const {
  QFontMetricsF metrics(style_.font);
  if (!style_.wraps)
    return static_cast<int>(std::ceil(metrics.height()));
  int lines = std::max(1, lineCount(width));
  // Leading goes only between lines: three lines of height 16 with leading 2 give ceil(48 + 4) =
  // 52.
  return static_cast<int>(std::ceil(lines * metrics.height() + (lines - 1) * metrics.leading()));
}

QSize PanelText::sizeHint() const {
  // Asks for the natural one-line width and the height that width needs.
  int width = static_cast<int>(std::ceil(naturalWidth(style_.font)));
  return {width, heightForWidth(width)};
}

QSize PanelText::minimumSizeHint() const {
  // A zero minimum width lets layouts squeeze the text, which then shrinks or elides.
  int height = static_cast<int>(std::ceil(QFontMetricsF(style_.font).height()));
  return {0, height};
}

void PanelText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QRectF box = rect();
  if (style_.brush)
    painter.setPen(QPen(style_.brush(box), 1));
  else
    painter.setPen(color());

  if (style_.wraps) {
    QTextLayout layout(text_);
    layOut(layout, box.width());
    painter.setFont(style_.font);
    QFontMetricsF metrics(style_.font);
    int shown = layout.lineCount();
    for (int i = 0; i < shown; ++i) {
      QTextLine line = layout.lineAt(i);
      QString part = text_.mid(line.textStart(), line.textLength());
      // The last allowed line ends with "…" when the text goes on.
      if (i == shown - 1 && line.textStart() + line.textLength() < text_.size())
        part = metrics.elidedText(text_.mid(line.textStart()), Qt::ElideRight, box.width());
      // trimmed drops the spaces left at the break points.
      painter.drawText(QPointF(0, line.y() + metrics.ascent()), part.trimmed());
    }
    return;
  }

  QFont font = fittedFont();
  painter.setFont(font);
  QFontMetricsF metrics(font);
  double top = (box.height() - metrics.height()) / 2;
  // Tabular digits are drawn only when they fit at the fitted font; otherwise the text falls back
  // to plain elided drawing.
  if (style_.tabularDigits && naturalWidth(font) <= box.width()) {
    Fonts::drawTabular(painter, QPointF(0, top), text_, font);
    return;
  }
  QString shown = metrics.elidedText(text_, Qt::ElideRight, box.width());
  painter.drawText(QRectF(0, top, box.width(), metrics.height()), Qt::AlignLeft | Qt::TextSingleLine, shown);
}

}  // namespace pondrel
