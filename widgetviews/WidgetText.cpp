#include "widgetviews/WidgetText.h"

#include "app/theme/Fonts.h"
#include "app/theme/TextBounds.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

constexpr double kScaleStep = 0.05;

QFont scaled(const QFont& font, double scale) {
  QFont result = font;
  result.setPointSizeF(font.pointSizeF() * scale);
  return result;
}

int fontLineHeight(const QFont& font) { return static_cast<int>(std::ceil(QFontMetricsF(font).height())); }

}  // namespace

WidgetText::WidgetText(QString text, Style style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), shown_(TextBounds::shownPart(text_, std::max(1, style.maxLines))),
      style_(std::move(style)) {
  // Not Fixed vertically: a fixed policy caps the height at one line, whatever the lines need.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(shown_);
}

void WidgetText::setText(QString text) {
  if (text == text_)
    return;
  text_ = std::move(text);
  shown_ = TextBounds::shownPart(text_, std::max(1, style_.maxLines));
  lastFit_.reset();
  setAccessibleName(shown_);
  updateGeometry();
  update();
}

int WidgetText::lineHeight(const QFont& font) const {
  int own = fontLineHeight(font);
  if (style_.lineHeight <= 0)
    return own;
  double scale = font.pointSizeF() / style_.font.pointSizeF();
  return std::min(own, static_cast<int>(std::ceil(style_.lineHeight * scale)));
}

double WidgetText::baseline(const QFont& font) const {
  QFontMetricsF metrics(font);
  return std::min(metrics.ascent(), lineHeight(font) - metrics.descent());
}

int WidgetText::inkRise(const QFont& font, const QStringList& lines) const {
  if (style_.maxInkRise <= 0 || lines.isEmpty())
    return 0;
  // A one-line text is measured over all it can show, so a cut that drops its tallest glyph
  // does not move it; a wrapped one by its first line, the only one that reaches up.
  const QString& measured = style_.maxLines <= 1 || style_.counter ? shown_ : lines.first();
  // The tight bounds follow the glyphs as they are drawn, hinting included, where the face's
  // ascent is only what its designers declared.
  double top = -QFontMetricsF(font).tightBoundingRect(measured).top();
  double above = top - baseline(font);
  return std::clamp(static_cast<int>(std::ceil(above - 1e-6)), 0, style_.maxInkRise);
}

double WidgetText::widthOf(const QString& line, const QFont& font) const {
  if (style_.counter)
    return Fonts::counterWidth(line, font);
  return QFontMetricsF(font).horizontalAdvance(line);
}

QStringList WidgetText::wrap(const QFont& font, int width) const {
  if (style_.maxLines <= 1 || style_.counter)
    return {shown_};
  QTextLayout layout(shown_, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  // One line past the limit is enough to know the text does not fit and to cut the last one.
  while (lines.size() <= style_.maxLines) {
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(width);
    lines << shown_.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

WidgetText::Fit WidgetText::fit(int width) const {
  if (!lastFit_ || lastFit_->first != width)
    lastFit_.emplace(width, measure(width));
  return lastFit_->second;
}

WidgetText::Fit WidgetText::measure(int width) const {
  auto fits = [&](const QFont& font, const QStringList& lines) {
    if (lines.size() > style_.maxLines)
      return false;
    if (style_.maxHeight > 0 && lines.size() * lineHeight(font) + inkRise(font, lines) > style_.maxHeight)
      return false;
    for (const QString& line : lines)
      if (widthOf(line, font) > width)
        return false;
    return true;
  };
  for (double scale = 1.0; scale >= style_.minimumScale - 1e-9; scale -= kScaleStep) {
    QFont font = scaled(style_.font, scale);
    QStringList lines = wrap(font, width);
    if (fits(font, lines))
      return {font, lines, shown_.size() != text_.size(), inkRise(font, lines)};
  }
  // Still too long at the smallest size: keep the lines that fit and cut the last one.
  QFont font = scaled(style_.font, style_.minimumScale);
  QStringList lines = wrap(font, width);
  QStringList kept = lines.mid(0, style_.maxLines);
  QString rest = lines.mid(style_.maxLines - 1).join(QLatin1Char(' '));
  kept.last() = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
  return {font, kept, true, inkRise(font, kept)};
}

int WidgetText::heightForWidth(int width) const {
  Fit shown = fit(width);
  return static_cast<int>(shown.lines.size()) * lineHeight(shown.font) + shown.inkRise;
}

QSize WidgetText::sizeHint() const {
  return {static_cast<int>(std::ceil(widthOf(shown_, style_.font))), lineHeight(style_.font)};
}

QSize WidgetText::minimumSizeHint() const { return {0, lineHeight(style_.font)}; }

void WidgetText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(style_.color);
  Fit shown = fit(width());
  double y = shown.inkRise;
  int line = lineHeight(shown.font);
  double first = baseline(shown.font);
  painter.setFont(shown.font);
  for (const QString& shownLine : shown.lines) {
    painter.drawText(QPointF(0, y + first), shownLine);
    y += line;
  }
}

WidgetPill::WidgetPill(QString text, QFont font, QColor textColor, QColor fill, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), shown_(TextBounds::shownPart(text_, 1)), font_(std::move(font)),
      textColor_(std::move(textColor)), fill_(std::move(fill)) {
  // Narrower than its text when the column is: a long service name is cut, not clipped.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(shown_);
}

QSize WidgetPill::minimumSizeHint() const {
  return {20 + static_cast<int>(std::ceil(QFontMetricsF(font_).horizontalAdvance(QStringLiteral("\u2026")))),
          sizeHint().height()};
}

QSize WidgetPill::sizeHint() const {
  QFontMetricsF metrics(font_);
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(shown_))) + 20,
          static_cast<int>(std::ceil(metrics.height())) + 8};
}

void WidgetPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF area(rect());
  QPainterPath capsule;
  capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
  painter.fillPath(capsule, fill_);
  painter.setFont(font_);
  painter.setPen(textColor_);
  QString shown = QFontMetricsF(font_).elidedText(shown_, Qt::ElideRight, area.width() - 20);
  painter.drawText(area.adjusted(10, 4, -10, -4), Qt::AlignCenter, shown);
}

}  // namespace pondrel
