/*
 * Draws and drives one takeover button. Each style's design sizes are scaled by the text scale
 * and, when tight, cut by the tight shares, giving a shape size. sizeHint, shapeRect, hit testing
 * and painting all derive from that one shape size plus an outset reserved for the focus ring and
 * hover growth. Hovering eases a 0-to-1 progress that paintEvent reads for the fill blend and the
 * scale. Press keys run the action on key press and swallow the release, and focus changes are
 * emitted and passed to the nearest listening ancestor.
 */
#include "app/takeover/PondrelButton.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace pondrel {

namespace {

bool isPressKey(int key) {
  // Keypad Enter counts as Return: otherwise it would do nothing once a button has focus,
  // because the takeover leaves Return and Enter to the focused button.
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// A curve that starts fast and slows as it reaches 1, so the hover growth settles gently.
QEasingCurve easeOut() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  return curve;
}

}  // namespace

// Values are in Metrics order: font size, horizontal padding, vertical padding.
PondrelButton::Metrics PondrelButton::metrics(Style style) {
  switch (style) {
  case Style::primary:
    return {26, 44, 22};
  case Style::secondary:
    return {20, 28, 16};
  case Style::compact:
    return {17, 20, 9};
  case Style::subtle:
    return {17, 22, 10};
  }
  // Reached only for a value outside the enum; it falls back to the secondary sizes.
  return {20, 28, 16};
}

PondrelButton::PondrelButton(Content content, double textScale, QWidget* parent)
    : HoverButton(content.action, parent), content_(std::move(content)), textScale_(textScale),
      hoverAnimation_(new QVariantAnimation(this)) {
  setText(content_.title);
  // The screen reader gets the title when no spoken label is set, and an empty description without
  // a hint.
  setAccessibleName(content_.spokenLabel.value_or(content_.title));
  setAccessibleDescription(content_.hint.value_or(QString()));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFont(labelFont());

  hoverAnimation_->setDuration(kHoverMilliseconds);
  hoverAnimation_->setEasingCurve(easeOut());
  // Each animation step stores the progress and repaints; fill() and hoverScale() read it at paint
  // time.
  connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    hoverProgress_ = value.toDouble();
    update();
  });
}

PondrelButton::~PondrelButton() = default;

QFont PondrelButton::labelFont() const { return alertFont(metrics(style()).fontSize, QFont::Bold, textScale_); }
double PondrelButton::horizontalPadding() const { return horizontalPaddingWhen(tight_); }
double PondrelButton::verticalPadding() const { return verticalPaddingWhen(tight_); }

double PondrelButton::horizontalPaddingWhen(bool tight) const {
  // Example: a tight primary button at text scale 1.5 gets 44 × 1.5 × 0.55 = 36.3 on each side.
  return metrics(style()).horizontalPadding * textScale_ * (tight ? kTightHorizontal : 1);
}

double PondrelButton::verticalPaddingWhen(bool tight) const {
  return metrics(style()).verticalPadding * textScale_ * (tight ? kTightVertical : 1);
}

void PondrelButton::setTight(bool tight) {
  if (tight == tight_)
    return;
  tight_ = tight;
  // The size hint depends on tight_, so the layouts must ask for it again.
  updateGeometry();
  update();
}

QColor PondrelButton::fill() const {
  // Primary and compact use the accent colours; during the animation the fill lies partway between
  // the normal and hovered colour.
  bool accentFill = style() == Style::primary || style() == Style::compact;
  QColor normal = accentFill ? Theme::accent() : Theme::buttonFill();
  QColor hovered = accentFill ? Theme::accentHover() : Theme::buttonFillHover();
  return Painting::mix(normal, hovered, hoverProgress_);
}

QColor PondrelButton::textColor() const {
  switch (style()) {
  case Style::compact:
    return Theme::onAccent();
  case Style::primary:
    return Accessibility::increaseContrast() ? Theme::onAccent() : Theme::text();
  case Style::secondary:
  case Style::subtle:
    return Theme::text();
  }
  return Theme::text();
}

double PondrelButton::borderWidth() const { return Accessibility::increaseContrast() ? 2 : 0; }

double PondrelButton::ringWidth() const { return hasKeyboardFocus() ? kRingWidth : 0; }

double PondrelButton::hoverScale() const {
  if (Accessibility::reduceMotion())
    return 1;
  // Halfway through the hover animation (progress 0.5) this gives 1.015.
  return 1 + (kHoverScale - 1) * hoverProgress_;
}

bool PondrelButton::isHoverAnimating() const { return hoverAnimation_->state() == QAbstractAnimation::Running; }

QSizeF PondrelButton::shapeSize(bool tight) const {
  QFontMetricsF font(labelFont());
  // Rounded up so the whole-pixel shape still holds text and paddings; an advance of 100.2 plus 2
  // × 22 gives 145.
  return {std::ceil(font.horizontalAdvance(content_.title) + 2 * horizontalPaddingWhen(tight)),
          std::ceil(font.height() + 2 * verticalPaddingWhen(tight))};
}

QMargins PondrelButton::outset() const { return outsetAround(shapeSize()); }

QMargins PondrelButton::outsetAround(QSizeF shape) {
  // The ring lies up to 4 outside the shape, and hovering grows shape and ring by 3 %.
  auto side = [](double length) {
    // The ring box grown by hover, minus the shape, split over two sides. Example: width 200 gives
    // (208 × 1.03 − 200) / 2 = 7.12, rounded up to 8.
    return static_cast<int>(std::ceil(((length + 2 * kRingOffset) * kHoverScale - length) / 2));
  };
  int horizontal = side(shape.width());
  int vertical = side(shape.height());
  return {horizontal, vertical, horizontal, vertical};
}

QRectF PondrelButton::shapeRect() const {
  QMargins margins = outset();
  return QRectF(margins.left(), margins.top(), shapeSize().width(), shapeSize().height());
}

QSize PondrelButton::sizeHint() const { return sizeHintWhen(tight_); }

QSize PondrelButton::sizeHintWhen(bool tight) const {
  QSizeF shape = shapeSize(tight);
  QMargins margins = outsetAround(shape);
  // The shape is already rounded up, so the integer cast drops nothing.
  return {static_cast<int>(shape.width()) + margins.left() + margins.right(),
          static_cast<int>(shape.height()) + margins.top() + margins.bottom()};
}

void PondrelButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  QRectF shape = shapeRect();
  double scale = hoverScale();
  // Scaling about the shape's centre makes the growth spread evenly into the outset on every side.
  painter.translate(shape.center());
  painter.scale(scale, scale);
  painter.translate(-shape.center());

  painter.setPen(Qt::NoPen);
  painter.setBrush(fill());
  painter.drawPath(Painting::roundedRect(shape, kCornerRadius));

  painter.setFont(labelFont());
  painter.setPen(textColor());
  painter.drawText(shape, Qt::AlignCenter | Qt::TextSingleLine, content_.title);

  Painting::innerBorder(painter, shape, kCornerRadius, Theme::contrastBorder(), borderWidth());

  // The ring sits kRingOffset outside the shape, and its radius grows by the same offset so the
  // corners stay concentric; its width is 0 without keyboard focus.
  QRectF ring = shape.adjusted(-kRingOffset, -kRingOffset, kRingOffset, kRingOffset);
  Painting::innerBorder(painter, ring, kCornerRadius + kRingOffset, Theme::text(), ringWidth());
}

void PondrelButton::hoverChanged(bool hovering) {
  double target = hovering ? 1 : 0;
  // Restarting from the current progress lets a hover that ends mid-animation reverse without a
  // jump.
  hoverAnimation_->stop();
  // With reduced motion the progress jumps straight to its end value.
  if (Accessibility::reduceMotion()) {
    hoverProgress_ = target;
    update();
    return;
  }
  hoverAnimation_->setStartValue(hoverProgress_);
  hoverAnimation_->setEndValue(target);
  hoverAnimation_->start();
}

void PondrelButton::keyPressEvent(QKeyEvent* event) {
  if (!isPressKey(event->key())) {
    HoverButton::keyPressEvent(event);
    return;
  }
  // Runs on every press event, auto-repeats included.
  event->accept();
  runAction();
}

void PondrelButton::keyReleaseEvent(QKeyEvent* event) {
  // The press already ran the action; the base class would click again on Space's release.
  if (isPressKey(event->key())) {
    event->accept();
    return;
  }
  HoverButton::keyReleaseEvent(event);
}

void PondrelButton::showEvent(QShowEvent* event) {
  HoverButton::showEvent(event);
  // Focus is requested only on the first show, so showing the button again never pulls focus back
  // to it.
  if (!content_.pressesOnReturn || askedForFocus_)
    return;
  askedForFocus_ = true;
  // Once the window is up: a focus request before that would be dropped.
  QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

// Clicks in the outset or past the rounded corners miss the button.
bool PondrelButton::hitButton(const QPoint& position) const {
  return Painting::roundedRect(shapeRect(), kCornerRadius).contains(QPointF(position));
}

void PondrelButton::keyboardFocusChanged(bool focused) {
  emit focusReported(focused);
  // Only the first ancestor that listens hears the change; without one, only the signal reports
  // it.
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    if (auto* listener = dynamic_cast<ButtonFocusListener*>(ancestor)) {
      listener->buttonFocusChanged(focused);
      return;
    }
  }
}

}  // namespace pondrel
