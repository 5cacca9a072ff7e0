#include "app/widgets/WrappedText.h"

#include "app/theme/Fonts.h"
#include "app/theme/TextBounds.h"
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
/// A shrunk font's size is a whole number of these points, so one text at one width shrinks
/// to one size whatever size it starts from: the search alone would land a hair apart for two
/// starting sizes, and a larger-text title a hair below the plain one.
constexpr double kSizeStep = 0.25;
/// Fits kept at once: more than the widths a column's search for room tries.
constexpr std::size_t kFitsKept = 64;

/// QTextLayout starts a new line only at U+2028, so every line break the text carries becomes
/// one. The length stays the same, so positions in the laid-out text are positions in the
/// stored one: the "\r" of a "\r\n" becomes a zero-width space, not a second break.
QString withLineSeparators(QString text) {
  // Most texts hold no break at all and are handed on without a copy.
  if (!text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar::ParagraphSeparator))
    return text;
  QChar* chars = text.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar& c = chars[i];
    if (c == u'\r' && i + 1 < text.size() && chars[i + 1] == u'\n')
      c = QChar(0x200B);
    else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
      c = QChar::LineSeparator;
  }
  return text;
}

/// The text of one laid-out line, without the space it breaks at.
QString lineText(const QTextLayout& layout, const QTextLine& line) {
  return layout.text().mid(line.textStart(), line.textLength()).trimmed();
}

/// The height of the first `lines` lines of `layout`, `gap` apart.
double heightOfLines(const QTextLayout& layout, int lines, double gap) {
  double height = 0;
  for (int i = 0; i < lines; ++i)
    height += layout.lineAt(i).height();
  return height + gap * std::max(0, lines - 1);
}

int shownLines(const WrappedText::Style& style) { return style.wrap == WrappedText::Wrap::none ? 1 : style.maxLines; }

}  // namespace

WrappedText::WrappedText(QString text, Style style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), shown_(TextBounds::shownPart(text_, shownLines(style))),
      style_(std::move(style)) {
  if (style_.letterSpacing != 0)
    style_.font.setLetterSpacing(QFont::AbsoluteSpacing, style_.letterSpacing);
  setFont(style_.font);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(shown_);
  // A wrapping text takes the height its width gives it; a fixed height would keep one line.
  bool oneLine = style_.wrap == Wrap::none;
  QSizePolicy policy(QSizePolicy::Preferred, oneLine ? QSizePolicy::Fixed : QSizePolicy::Preferred);
  policy.setHeightForWidth(hasHeightForWidth());
  setSizePolicy(policy);
}

void WrappedText::setText(const QString& text) {
  if (text == text_)
    return;
  text_ = text;
  shown_ = TextBounds::shownPart(text_, shownLines(style_));
  fits_.clear();
  naturalWidth_ = -1;
  setAccessibleName(shown_);
  updateGeometry();
  update();
}

QColor WrappedText::color() const { return style_.color ? style_.color() : Theme::text(); }

bool WrappedText::hasHeightForWidth() const {
  if (style_.wrap == Wrap::none)
    return false;
  // A one-line limit keeps the anywhere-wrapping text at one height; the panel's word-wrapped
  // texts always follow their width.
  return style_.wrap == Wrap::words || style_.maxLines != 1;
}

QFont WrappedText::fontAt(double scale) const {
  if (scale == 1)
    return style_.font;
  QFont font = style_.font;
  font.setPointSizeF(style_.font.pointSizeF() * scale);
  return font;
}

double WrappedText::spacing() const {
  return style_.lineSpacing + (style_.wrap == Wrap::words ? QFontMetricsF(style_.font).leading() : 0);
}

double WrappedText::lineHeight() const { return QFontMetricsF(style_.font).height(); }

double WrappedText::naturalWidth(const QFont& font) const {
  // A text with line breaks is as wide as its widest line.
  double widest = 0;
  for (const QString& line : withLineSeparators(shown_).split(QChar::LineSeparator))
    widest = std::max(widest, measuredWidth(line, font));
  return widest;
}

double WrappedText::measuredWidth(const QString& line, const QFont& font) const {
  if (style_.counter)
    return Fonts::counterWidth(line, font);
  return QFontMetricsF(font).horizontalAdvance(line);
}

double WrappedText::counterIndent(const QString& line, const QFont& font, double width) const {
  if (!style_.counter)
    return 0;
  double room = width - Fonts::counterWidth(line, font);
  if (room <= 0)
    return 0;
  if (style_.alignment & Qt::AlignHCenter)
    return room / 2;
  if (style_.alignment & Qt::AlignRight)
    return room;
  return 0;
}

double WrappedText::naturalWidth() const {
  if (naturalWidth_ < 0)
    naturalWidth_ = naturalWidth(style_.font);
  return naturalWidth_;
}

int WrappedText::linesToTry() const { return style_.maxLines > 0 ? style_.maxLines + 1 : 0; }

int WrappedText::layOut(QTextLayout& layout, const QString& text, const QFont& font, double width, int maxLines) const {
  layout.setText(withLineSeparators(text));
  layout.setFont(font);
  // A counter places itself by its reserved width, so the layout sets it from the left.
  QTextOption option(style_.counter ? Qt::AlignLeft : style_.alignment);
  option.setWrapMode(style_.wrap == Wrap::words ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  double lineGap = spacing();
  layout.beginLayout();
  double y = 0;
  int lines = 0;
  while (lines < kLineLimitForLayout && (maxLines <= 0 || lines < maxLines)) {
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(width);
    double indent = style_.counter ? counterIndent(lineText(layout, line), font, width) : 0;
    line.setPosition(QPointF(indent, y));
    y += line.height() + lineGap;
    ++lines;
  }
  layout.endLayout();
  return lines;
}

const WrappedText::Fitted& WrappedText::fitted(int width) const {
  const Fitted& natural = fitted(width, 0);
  if (style_.wrap == Wrap::none || width != this->width() || height() <= 0 || height() >= std::ceil(natural.height))
    return natural;
  return fitted(width, height());
}

const WrappedText::Fitted& WrappedText::fitted(int width, int heightLimit) const {
  auto found = fits_.find({width, heightLimit});
  if (found != fits_.end())
    return found->second;
  // A window dragged through every width would otherwise keep them all.
  if (fits_.size() >= kFitsKept)
    fits_.clear();
  Fitted fit = style_.wrap == Wrap::none ? fitOneLine(width) : fitLines(width, heightLimit);
  return fits_.emplace(std::pair(width, heightLimit), std::move(fit)).first->second;
}

WrappedText::Fitted WrappedText::fitOneLine(int width) const {
  Fitted result;
  result.lines = 1;
  result.height = lineHeight();
  double natural = naturalWidth();
  if (style_.minimumScale < 1 && width > 0 && natural > width && natural > 0)
    result.scale = std::max(style_.minimumScale, width / natural);
  QFont font = fontAt(result.scale);
  result.visibleText = QFontMetricsF(font).elidedText(shown_, Qt::ElideRight, std::max(0, width));
  result.truncated = result.visibleText != text_;
  return result;
}

WrappedText::Fitted WrappedText::fitLines(int width, int heightLimit) const {
  Fitted result;
  double w = std::max(1, width);
  double gap = spacing();
  auto heightOf = [gap](const QTextLayout& layout, int lines) { return heightOfLines(layout, lines, gap); };
  auto fits = [&](double scale) {
    QTextLayout probe;
    int lines = layOut(probe, shown_, fontAt(scale), w, linesToTry());
    if (style_.maxLines > 0 && lines > style_.maxLines)
      return false;
    if (heightLimit > 0 &&
        heightOf(probe, std::min(lines, style_.maxLines > 0 ? style_.maxLines : lines)) > heightLimit)
      return false;
    // A single word wider than the line counts as not fitting when it has to break.
    for (int i = 0; i < probe.lineCount(); ++i) {
      QTextLine line = probe.lineAt(i);
      double width = style_.counter ? measuredWidth(lineText(probe, line), probe.font()) : line.naturalTextWidth();
      if (width > w + 0.5)
        return false;
    }
    return true;
  };

  double scale = 1;
  double low = smallestScale(width, heightLimit > 0);
  if (!text_.isEmpty() && low < 1 && !fits(1)) {
    if (fits(low)) {
      double floor = low;
      double high = 1;
      for (int step = 0; step < kShrinkSteps; ++step) {
        double middle = (low + high) / 2;
        if (fits(middle))
          low = middle;
        else
          high = middle;
      }
      // The search ends within a step of the largest size that fits: that step's size, or the
      // next one up when it fits too.
      if (double base = style_.font.pointSizeF(); base > 0) {
        double step = kSizeStep / base;
        double snapped = std::floor(low / step) * step;
        if (snapped + step < high && fits(snapped + step))
          snapped += step;
        low = std::max(floor, snapped);
      }
    }
    scale = low;
  }
  result.scale = scale;
  QFont font = fontAt(scale);

  // Lay out one line past the limit to learn where the limit cuts; the last kept line then
  // takes the rest of the text, cut with "…" to its width. A text cut short before layout
  // already ends in "…".
  result.visibleText = shown_;
  result.truncated = shown_.size() != text_.size();
  QTextLayout probe;
  int lines = layOut(probe, shown_, font, w, linesToTry());
  int allowed = style_.maxLines > 0 ? std::min(style_.maxLines, lines) : lines;
  // Short of height even at the smallest size, the lines that do not fit go.
  while (heightLimit > 0 && allowed > 1 && heightOf(probe, allowed) > heightLimit)
    --allowed;
  if (allowed < lines) {
    QTextLine last = probe.lineAt(allowed - 1);
    QString head = shown_.left(last.textStart());
    QString rest = shown_.mid(last.textStart()).simplified();
    result.visibleText = head + QFontMetricsF(font).elidedText(rest, Qt::ElideRight, w);
    result.truncated = true;
  }
  QTextLayout layout;
  result.lines = layOut(layout, result.visibleText, font, w, allowed);
  result.height = text_.isEmpty() ? 0 : heightOf(layout, result.lines);
  return result;
}

double WrappedText::fittedScale(int width) const { return fitted(width).scale; }
QFont WrappedText::fittedFont() const { return fontAt(fitted(width()).scale); }
int WrappedText::lineCount(int width) const { return fitted(width).lines; }
bool WrappedText::isTruncated(int width) const { return fitted(width).truncated; }
QString WrappedText::shownText(int width) const { return fitted(width).visibleText; }

int WrappedText::smallestHeight() const {
  if (text_.isEmpty() && style_.wrap != Wrap::none)
    return 0;
  if (style_.wrap == Wrap::none)
    return static_cast<int>(std::ceil(lineHeight()));
  return static_cast<int>(std::ceil(QFontMetricsF(fontAt(std::clamp(style_.minimumScale, 0.01, 1.0))).height()));
}

double WrappedText::smallestScale(int width, bool forHeight) const {
  double smallest = std::clamp(style_.minimumScale, 0.01, 1.0);
  if (!forHeight || !shortHeightScale_)
    return smallest;
  // The width's own fit is the size the text keeps when height is plenty; short of height it
  // may go on down to the short-height scale, but never back up past the width's fit.
  double widthFit = fitted(width, 0).scale;
  return std::min(widthFit, std::clamp(*shortHeightScale_, 0.01, 1.0));
}

int WrappedText::heightAtSmallestScale(int width) const {
  if (text_.isEmpty() || style_.wrap == Wrap::none)
    return smallestHeight();
  QTextLayout layout;
  int lines = layOut(layout, shown_, fontAt(smallestScale(width, true)), std::max(1, width), style_.maxLines);
  return static_cast<int>(std::ceil(heightOfLines(layout, lines, spacing())));
}

void WrappedText::setShortHeightScale(double scale) {
  if (shortHeightScale_ == scale)
    return;
  shortHeightScale_ = scale;
  fits_.clear();
  updateGeometry();
  update();
}

int WrappedText::heightForWidth(int width) const {
  if (style_.wrap == Wrap::none)
    return static_cast<int>(std::ceil(lineHeight()));
  return static_cast<int>(std::ceil(fitted(width, 0).height));
}

QSize WrappedText::sizeHint() const {
  // A text that may wrap asks a pixel more than its ink, so rounding never moves its last
  // word to a line of its own.
  int slack = style_.wrap == Wrap::anywhere ? 1 : 0;
  int width = static_cast<int>(std::ceil(naturalWidth())) + slack;
  return {width, heightForWidth(width)};
}

QSize WrappedText::minimumSizeHint() const {
  if (style_.wrap != Wrap::anywhere)
    return {0, static_cast<int>(std::ceil(lineHeight()))};
  if (style_.maxLines == 1)
    return {0, sizeHint().height()};
  return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void WrappedText::paintEvent(QPaintEvent*) {
  if (text_.isEmpty())
    return;
  const Fitted& fit = fitted(width());
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (style_.wrap == Wrap::none) {
    paintOneLine(painter, fit);
    return;
  }
  painter.setPen(color());
  QTextLayout layout;
  layOut(layout, fit.visibleText, fontAt(fit.scale), std::max(1, width()), fit.lines);
  bool centred = style_.centredVertically && style_.wrap == Wrap::anywhere;
  double top = centred ? std::max(0.0, (height() - fit.height) / 2) : 0;
  layout.draw(&painter, QPointF(0, top));
}

void WrappedText::paintOneLine(QPainter& painter, const Fitted& fit) {
  QRectF box = rect();
  if (style_.brush)
    painter.setPen(QPen(style_.brush(box), 1));
  else
    painter.setPen(color());
  QFont font = fontAt(fit.scale);
  painter.setFont(font);
  QFontMetricsF metrics(font);
  double top = (box.height() - metrics.height()) / 2;
  double indent = counterIndent(fit.visibleText, font, box.width());
  painter.drawText(QRectF(indent, top, box.width() - indent, metrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
                   fit.visibleText);
}

}  // namespace pondrel
