/*
 * Draws a fixed-size capsule with a coloured, glowing dot and one line of text; sizeHint and
 * paintEvent share the padding, dot and spacing constants and the same font, so the measured text
 * fits the box it is drawn in.
 */
#include "app/widgets/StatusPill.h"

#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace pondrel {

namespace {

constexpr double kDot = 7;
constexpr double kSpacing = 6;
constexpr double kHorizontalPadding = 10;
constexpr double kVerticalPadding = 5;
constexpr double kGlow = 4;

QFont pillFont() { return Fonts::rounded(11.5, QFont::DemiBold); }

}  // namespace

StatusPill::StatusPill(QString text, bool attention, QWidget* parent)
    : QWidget(parent), attention_(attention), text_(std::move(text)) {
  setFont(pillFont());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text_);
}

// Whether the dot shows attention is fixed at construction.
QColor StatusPill::dotColor() const { return attention_ ? Theme::highlight() : Theme::go(); }

QSize StatusPill::sizeHint() const {
  QFontMetricsF metrics(pillFont());
  // For a text 40 pixels wide: 10 × 2 + 7 + 6 + 40 = 73, rounded up.
  double width = kHorizontalPadding * 2 + kDot + kSpacing + metrics.horizontalAdvance(text_);
  double height = kVerticalPadding * 2 + std::max(kDot, metrics.height());
  return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void StatusPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF shape = rect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.09f));
  painter.drawPath(Painting::capsule(shape));
  Painting::innerBorder(painter, shape, shape.height() / 2, QColor::fromRgbF(1, 1, 1, 0.14f), 1);

  QPointF centre(kHorizontalPadding + kDot / 2, shape.height() / 2);
  QColor dot = dotColor();
  QColor glow = dot;
  glow.setAlphaF(0.9f * 0.5f);
  QColor clear = dot;
  clear.setAlphaF(0);
  // The halo reaches 3.5 + 4 = 7.5 from the dot's centre at x 13.5, so it starts 6 pixels in from
  // the left edge; it holds 45% alpha out to half that radius, then fades to nothing at the edge.
  QRadialGradient halo(centre, kDot / 2 + kGlow);
  halo.setColorAt(0.5, glow);
  halo.setColorAt(1, clear);
  painter.setBrush(halo);
  painter.drawEllipse(centre, kDot / 2 + kGlow, kDot / 2 + kGlow);
  painter.setBrush(dot);
  painter.drawEllipse(centre, kDot / 2, kDot / 2);

  painter.setFont(pillFont());
  painter.setPen(Theme::text());
  // The text box starts at 10 + 7 + 6 = 23 and ends 10 before the right edge.
  QRectF textBox(kHorizontalPadding + kDot + kSpacing, 0, shape.width() - kHorizontalPadding * 2 - kDot - kSpacing,
                 shape.height());
  painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

}  // namespace pondrel
