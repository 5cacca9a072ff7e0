/*
 * Paints a footer button as a rounded rectangle whose fill and content colour follow the hover
 * flag kept by HoverButton. An inner border appears only under increased contrast. sizeHint,
 * paintEvent and hitButton share the same radius and insets, so the painted shape and the
 * clickable shape match.
 */
#include "app/menubar/FooterButton.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QPainter>

#include <cmath>

namespace pondrel {

namespace {

constexpr double kRadius = 11;
constexpr double kVerticalPadding = 9;
constexpr double kHorizontalInset = 8;

}  // namespace

FooterButton::FooterButton(QString title, std::string symbol, std::function<void()> action, QWidget* parent)
    : HoverButton(std::move(action), parent), symbol_(std::move(symbol)) {
  setText(title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

SymbolLabel FooterButton::label() const { return {symbol_, 10.5, text(), Fonts::rounded(12, QFont::DemiBold), 6}; }

QColor FooterButton::contentColor() const { return isHovering() ? Theme::text() : Theme::dimmedWhite(0.7); }

QColor FooterButton::fillColor() const { return QColor::fromRgbF(1, 1, 1, isHovering() ? 0.14f : 0.07f); }

double FooterButton::borderWidth() const { return Accessibility::increaseContrast() ? 2 : 0; }

// The hint is the label size plus 8 on each side and 9 above and below. A label of 60 by 15.2 asks
// for 76 by 34 after rounding up.
QSize FooterButton::sizeHint() const {
  QSizeF content = label().size();
  return {static_cast<int>(std::ceil(content.width() + 2 * kHorizontalInset)),
          static_cast<int>(std::ceil(content.height() + 2 * kVerticalPadding))};
}

// A minimum width of 0 lets the layout squeeze buttons that share the footer while keeping their
// full height.
QSize FooterButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

void FooterButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF shape = rect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(fillColor());
  painter.drawPath(Painting::roundedRect(shape, kRadius));
  label().draw(painter, shape.adjusted(kHorizontalInset, 0, -kHorizontalInset, 0), contentColor());
  // The border is drawn after the label so it sits on top; at width 0 it adds nothing.
  Painting::innerBorder(painter, shape, kRadius, Theme::contrastBorder(), borderWidth());
}

// Clicks in the corners outside the rounded shape do not press the button.
bool FooterButton::hitButton(const QPoint& position) const {
  return Painting::roundedRect(rect(), kRadius).contains(QPointF(position));
}

}  // namespace pondrel
