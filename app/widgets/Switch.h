#pragma once

#include <QWidget>

class QVariantAnimation;

namespace pondrel {

/// The panel's drawn on/off switch, 36 × 21: an accent track with the knob on the right when
/// on, a faint track with the knob on the left when off. A change slides the knob (0.15 s,
/// ease-out) unless the desktop asks for reduced motion. It takes no clicks and says
/// nothing to screen readers: the row it sits in does both.
class Switch : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWidth = 36;
  static constexpr int kHeight = 21;
  static constexpr int kKnob = 17;
  static constexpr int kKnobPadding = 2;
  static constexpr int kSlideMilliseconds = 150;

  explicit Switch(bool isOn, QWidget* parent = nullptr);

  bool isOn() const { return on_; }
  void setOn(bool on);

  /// Where the knob is drawn now, 0 (left) … 1 (right).
  double knobPosition() const { return position_; }
  bool isSliding() const;
  QRectF knobRect() const;

  QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool on_;
  double position_;
  QVariantAnimation* slide_;
};

}  // namespace pondrel
