/*
 * Lays out and paints one banner text with QTextLayout, wrapping to a width and capping the line
 * count. The size hint, height for width, line count and painting all run the same layOut pass, so
 * the measured height matches what is drawn. Nothing is cached between calls, so each query lays
 * the text out anew.
 */
#include "app/headsup/BannerText.h"

#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace pondrel {

namespace {

// Caps a layout that has no line limit at 1000 lines.
constexpr int kLineLimitForLayout = 1000;

// Stacks lines top to bottom at the given width. A `maxLines` of 0 means no cap other than
// kLineLimitForLayout.
void fill(QTextLayout& layout, double width, int maxLines) {
  layout.beginLayout();
  double y = 0;
  int lines = 0;
  while (true) {
    if (maxLines > 0 && lines == maxLines)
      break;
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
    if (++lines == kLineLimitForLayout)
      break;
  }
  layout.endLayout();
}

}  // namespace

BannerText::BannerText(QString text, Style style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(std::move(style)) {
  setFont(style_.font);
  setAccessibleName(text_);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void BannerText::setText(const QString& text) {
  // An unchanged text returns early, skipping relayout and repaint.
  if (text == text_)
    return;
  text_ = text;
  setAccessibleName(text_);
  // Geometry is updated first so the parent layout asks for the new height, then the widget
  // repaints.
  updateGeometry();
  update();
}

QColor BannerText::color() const {
  return style_.dimmedOpacity ? Theme::dimmedWhite(*style_.dimmedOpacity) : Theme::text();
}

void BannerText::layOut(QTextLayout& layout, double width, QString& visibleText) const {
  // Lay out once to learn where the line limit cuts; the last kept line then takes the rest
  // of the text, cut with "…" to its width.
  visibleText = text_;
  QTextLayout probe(text_, style_.font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  probe.setTextOption(option);
  fill(probe, width, 0);
  // Example: with maxLines 2 and a text that wraps to 4 lines, line one stays as it is. Lines two
  // to four are replaced by their text, with whitespace runs collapsed, elided to one line's
  // width.
  if (style_.maxLines > 0 && probe.lineCount() > style_.maxLines) {
    QTextLine last = probe.lineAt(style_.maxLines - 1);
    QString head = text_.left(last.textStart());
    QString rest = text_.mid(last.textStart());
    visibleText = head + QFontMetricsF(style_.font).elidedText(rest.simplified(), Qt::ElideRight, width);
  }
  layout.setText(visibleText);
  layout.setFont(style_.font);
  layout.setTextOption(option);
  if (style_.tabularDigits)
    layout.setFormats(Fonts::tabularDigitFormats(visibleText, style_.font));
  // The real pass re-wraps the shortened text with the same wrap option, and still stops at
  // maxLines.
  fill(layout, width, style_.maxLines);
}

int BannerText::lineCount(int width) const {
  QTextLayout layout;
  QString visible;
  layOut(layout, width, visible);
  return layout.lineCount();
}

int BannerText::heightForWidth(int width) const {
  // An empty text takes no height, and paintEvent draws nothing for it.
  if (text_.isEmpty())
    return 0;
  QTextLayout layout;
  QString visible;
  layOut(layout, width, visible);
  double height = 0;
  for (int i = 0; i < layout.lineCount(); ++i)
    height += layout.lineAt(i).height();
  return static_cast<int>(std::ceil(height));
}

double BannerText::naturalWidth() const {
  return style_.tabularDigits ? Fonts::tabularWidth(text_, style_.font)
                              : QFontMetricsF(style_.font).horizontalAdvance(text_);
}

QSize BannerText::sizeHint() const {
  int width = static_cast<int>(std::ceil(naturalWidth()));
  return {width, heightForWidth(width)};
}

// A minimum width of 0 lets the layout narrow the text. The height follows the current width, or
// the natural width before the first resize.
QSize BannerText::minimumSizeHint() const { return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())}; }

void BannerText::paintEvent(QPaintEvent*) {
  if (text_.isEmpty())
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(color());
  QTextLayout layout;
  QString visible;
  layOut(layout, width(), visible);
  layout.draw(&painter, QPointF(0, 0));
}

}  // namespace pondrel
