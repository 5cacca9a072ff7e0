/*
 * Lays out, shrinks and draws one takeover text. Everything goes through `fitted`, which finds the
 * largest scale the text fits at, cuts what still overflows with "…", measures the height and
 * keeps the result for one width. `heightForWidth`, the line and cut queries and `paintEvent` all
 * read that result, so a width is worked out once until another width or `setText` replaces it.
 * `layOut` is the one line-breaking step used for probing, measuring and drawing.
 */
#include "app/takeover/TakeoverText.h"

#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

/// Bounds the work for an absurdly long text.
constexpr int kLineLimitForLayout = 400;
/// Steps of the search for the largest font that fits.
constexpr int kShrinkSteps = 10;

}  // namespace

TakeoverText::TakeoverText(QString text, Style style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(std::move(style)) {
  // Set on the font itself, so every copy `fontAt` makes keeps the spacing at any scale.
  if (style_.letterSpacing != 0)
    style_.font.setLetterSpacing(QFont::AbsoluteSpacing, style_.letterSpacing);
  setFont(style_.font);
  setAccessibleName(text_);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Only a text limited to one line reports no height-for-width, so layouts take its height from
  // `sizeHint`.
  policy.setHeightForWidth(hasHeightForWidth());
  setSizePolicy(policy);
}

void TakeoverText::setText(const QString& text) {
  // An unchanged text keeps the cached fit and skips the relayout.
  if (text == text_)
    return;
  text_ = text;
  // A default `Fitted` has width -1, which no real width matches, so the next query lays out
  // again.
  cache_ = {};
  setAccessibleName(text_);
  updateGeometry();
  update();
}

QColor TakeoverText::color() const { return style_.color ? style_.color() : Theme::text(); }

QFont TakeoverText::fontAt(double scale) const {
  if (scale == 1)
    return style_.font;
  QFont font = style_.font;
  font.setPointSizeF(style_.font.pointSizeF() * scale);
  return font;
}

int TakeoverText::layOut(QTextLayout& layout, const QString& text, const QFont& font, double width,
                         int maxLines) const {
  layout.setText(text);
  layout.setFont(font);
  QTextOption option(style_.alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  if (style_.tabularDigits)
    layout.setFormats(Fonts::tabularDigitFormats(text, font));
  layout.beginLayout();
  double y = 0;
  int lines = 0;
  // Stops when the text runs out, at `maxLines` when it is positive, or at `kLineLimitForLayout`;
  // with no limit, a text needing 500 lines reports 400.
  while (lines < kLineLimitForLayout && (maxLines <= 0 || lines < maxLines)) {
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height() + style_.lineSpacing;
    ++lines;
  }
  layout.endLayout();
  return lines;
}

const TakeoverText::Fitted& TakeoverText::fitted(int width) const {
  if (cache_.width == width)
    return cache_;
  Fitted result;
  result.width = width;
  // At least 1, so a widget not yet given a width still lays out.
  double w = std::max(1, width);
  // Probes the whole text with no line limit at `scale`: it fails on more lines than `maxLines` or
  // on any line wider than the width.
  auto fits = [&](double scale) {
    QTextLayout probe;
    int lines = layOut(probe, text_, fontAt(scale), w, 0);
    if (style_.maxLines > 0 && lines > style_.maxLines)
      return false;
    // A single word wider than the line counts as not fitting when it has to break.
    for (int i = 0; i < probe.lineCount(); ++i)
      if (probe.lineAt(i).naturalTextWidth() > w + 0.5)
        return false;
    return true;
  };

  double scale = 1;
  if (!text_.isEmpty() && !fits(1)) {
    // Kept within 0.01 to 1. At 1 nothing shrinks, and a text that does not fit even at its lowest
    // stays there and is cut below.
    double low = std::clamp(style_.minimumScale, 0.01, 1.0);
    if (low < 1 && fits(low)) {
      double high = 1;
      // Bisection keeping `low` at a scale that fits; ten halvings leave a gap of a 1024th of the
      // range, so a minimum of 0.5 ends within about 0.0005 of the largest fitting scale.
      for (int step = 0; step < kShrinkSteps; ++step) {
        double middle = (low + high) / 2;
        if (fits(middle))
          low = middle;
        else
          high = middle;
      }
    }
    scale = low;
  }
  result.scale = scale;
  QFont font = fontAt(scale);

  // Lay out once without a limit to learn where the limit cuts; the last kept line then takes
  // the rest of the text, cut with "…" to its width.
  result.visibleText = text_;
  QTextLayout probe;
  int lines = layOut(probe, text_, font, w, 0);
  if (style_.maxLines > 0 && lines > style_.maxLines) {
    QTextLine last = probe.lineAt(style_.maxLines - 1);
    QString head = text_.left(last.textStart());
    QString rest = text_.mid(last.textStart()).simplified();
    result.visibleText = head + QFontMetricsF(font).elidedText(rest, Qt::ElideRight, w);
    result.truncated = true;
  }
  QTextLayout layout;
  result.lines = layOut(layout, result.visibleText, font, w, style_.maxLines);
  double height = 0;
  for (int i = 0; i < layout.lineCount(); ++i)
    height += layout.lineAt(i).height();
  // Spacing only goes between lines: three lines of 20 with `lineSpacing` 4 make 68.
  height += style_.lineSpacing * std::max(0, result.lines - 1);
  // An empty text takes no height, although the layout still makes one line.
  result.height = text_.isEmpty() ? 0 : height;
  cache_ = std::move(result);
  return cache_;
}

double TakeoverText::fittedScale(int width) const { return fitted(width).scale; }
int TakeoverText::lineCount(int width) const { return fitted(width).lines; }
bool TakeoverText::isTruncated(int width) const { return fitted(width).truncated; }

// Rounded up so a fractional height never clips the last line.
int TakeoverText::heightForWidth(int width) const { return static_cast<int>(std::ceil(fitted(width).height)); }

double TakeoverText::naturalWidth() const {
  return style_.tabularDigits ? Fonts::tabularWidth(text_, style_.font)
                              : QFontMetricsF(style_.font).horizontalAdvance(text_);
}

QSize TakeoverText::sizeHint() const {
  // Full-size font on one line, plus a pixel.
  int width = static_cast<int>(std::ceil(naturalWidth())) + 1;
  return {width, heightForWidth(width)};
}

QSize TakeoverText::minimumSizeHint() const {
  if (style_.maxLines == 1)
    return {0, sizeHint().height()};
  // Before the first layout the width is 0, so the hint width stands in.
  return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void TakeoverText::paintEvent(QPaintEvent*) {
  if (text_.isEmpty())
    return;
  const Fitted& fit = fitted(width());
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(color());
  QTextLayout layout;
  // The same inputs as the final layout in `fitted`, so the drawn lines match the measured ones.
  layOut(layout, fit.visibleText, fontAt(fit.scale), std::max(1, width()), style_.maxLines);
  // Shorter than its box (a one-line text in a taller row): centred vertically.
  double top = std::max(0.0, (height() - fit.height) / 2);
  layout.draw(&painter, QPointF(0, top));
}

}  // namespace pondrel
