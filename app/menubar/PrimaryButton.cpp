/*
 * Paints the panel's accent capsule button with its symbol-and-title label and gives it a drop
 * shadow that grows on hover. Colours, border width and blur are read from the theme each time
 * they are used, so paintEvent and updateShadow follow the current look. After construction,
 * hoverChanged is what refreshes the shadow's colour and blur in this code.
 */
#include "app/menubar/PrimaryButton.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <cmath>

namespace pondrel {

namespace {

constexpr double kVerticalPadding = 10;

}  // namespace

PrimaryButton::PrimaryButton(QString title, std::string symbol, std::function<void()> action, QWidget* parent)
    : HoverButton(std::move(action), parent), symbol_(std::move(symbol)), shadow_(new QGraphicsDropShadowEffect(this)) {
  setText(title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  shadow_->setOffset(0, 3);
  // The widget takes the effect; shadow_ is kept to retune its colour and blur later.
  setGraphicsEffect(shadow_);
  updateShadow();
}

SymbolLabel PrimaryButton::label() const { return {symbol_, 12, text(), Fonts::rounded(14, QFont::Bold), 7}; }

QColor PrimaryButton::gradientTop() const { return isHovering() ? Theme::highlight() : Theme::accentHover(); }
QColor PrimaryButton::gradientBottom() const { return Theme::accent(); }
double PrimaryButton::borderWidth() const { return Accessibility::increaseContrast() ? 2 : 0; }
double PrimaryButton::shadowBlur() const { return isHovering() ? 14 : 9; }

QSize PrimaryButton::sizeHint() const {
  QSizeF content = label().size();
  // The extra width is one content height, half of it at each end to match the round caps: an
  // 80x16 label gives ceil(96) by 16 + 20, so 96x36.
  return {static_cast<int>(std::ceil(content.width() + content.height())),
          static_cast<int>(std::ceil(content.height() + 2 * kVerticalPadding))};
}

// Never narrower than tall, so the capsule can shrink at most to a circle.
QSize PrimaryButton::minimumSizeHint() const { return {sizeHint().height(), sizeHint().height()}; }

void PrimaryButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF shape = rect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Painting::verticalGradient(shape, gradientTop(), gradientBottom()));
  painter.drawPath(Painting::capsule(shape));
  // The label is inset half the height from each side so it stays inside the round caps.
  label().draw(painter, shape.adjusted(shape.height() / 2, 0, -shape.height() / 2, 0), Theme::onAccent());
  Painting::innerBorder(painter, shape, shape.height() / 2, Theme::contrastBorder(), borderWidth());
}

void PrimaryButton::hoverChanged(bool) { updateShadow(); }

// Presses in the corners outside the capsule do not count as clicks.
bool PrimaryButton::hitButton(const QPoint& position) const {
  return Painting::capsule(rect()).contains(QPointF(position));
}

void PrimaryButton::updateShadow() {
  QColor glow = Theme::accent();
  glow.setAlphaF(0.55f);
  shadow_->setColor(glow);
  shadow_->setBlurRadius(shadowBlur());
}

}  // namespace pondrel
