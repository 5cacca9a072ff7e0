/*
 * Draws and animates the on/off switch. setOn records the new state at once and moves position_
 * toward 0 or 1, either directly when reduced motion is asked for or through slide_, whose
 * valueChanged handler copies each value into position_ and repaints. knobRect turns position_
 * into the knob's square, and paintEvent draws the track, the shadow and the knob from it. So
 * isOn() gives the target state while knobPosition() gives what is drawn now.
 */
#include "app/widgets/Switch.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

namespace pondrel {

Switch::Switch(bool isOn, QWidget* parent)
    : QWidget(parent), on_(isOn), position_(isOn ? 1 : 0), slide_(new QVariantAnimation(this)) {
  setFixedSize(kWidth, kHeight);
  // Mouse events pass through to the widget beneath, so a click never reaches the switch itself.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  QEasingCurve easeOut(QEasingCurve::BezierSpline);
  // With the implicit start at (0,0), these points give the cubic-bezier(0, 0, 0.58, 1) ease-out:
  // fast at first, slowing into the end.
  easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  slide_->setEasingCurve(easeOut);
  slide_->setDuration(kSlideMilliseconds);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    position_ = value.toDouble();
    update();
  });
}

void Switch::setOn(bool on) {
  if (on == on_)
    return;
  on_ = on;
  double target = on ? 1 : 0;
  // Stopping first lets a reversal in mid-slide start again from the knob's current position_
  // rather than finishing the old slide.
  slide_->stop();
  if (Accessibility::reduceMotion()) {
    position_ = target;
    update();
    return;
  }
  slide_->setStartValue(position_);
  slide_->setEndValue(target);
  slide_->start();
}

bool Switch::isSliding() const { return slide_->state() == QAbstractAnimation::Running; }

QRectF Switch::knobRect() const {
  // The knob's left edge runs over 36 − 17 − 2·2 = 15, from x 2 at position 0 to 17 at 1; at 0.5
  // it sits at 9.5.
  double travel = kWidth - kKnob - 2 * kKnobPadding;
  return {kKnobPadding + travel * position_, static_cast<double>(kKnobPadding), static_cast<double>(kKnob),
          static_cast<double>(kKnob)};
}

void Switch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  QRectF track(0, 0, kWidth, kHeight);
  if (on_)
    painter.setBrush(Painting::verticalGradient(track, Theme::accentHover(), Theme::accent()));
  else
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.16f));
  painter.drawPath(Painting::capsule(track));

  // A soft shadow 1 below the knob, fading out over 1.5.
  QRectF knob = knobRect();
  QRectF shadow = knob.translated(0, 1).adjusted(-1.5, -1.5, 1.5, 1.5);
  QRadialGradient falloff(shadow.center(), shadow.width() / 2);
  // Here the shadow is 17 + 3 = 20 wide, so edge = 8.5 / 10 = 0.85: solid out to the knob's own
  // radius, then fading to nothing.
  double edge = (knob.width() / 2) / (shadow.width() / 2);
  falloff.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.3f));
  falloff.setColorAt(edge, QColor::fromRgbF(0, 0, 0, 0.3f));
  falloff.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
  painter.setBrush(falloff);
  painter.drawEllipse(shadow);

  painter.setBrush(Qt::white);
  painter.drawEllipse(knob);
}

}  // namespace pondrel
