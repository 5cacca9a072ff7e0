#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace pondrel {

/// A colour as a thin upright stripe with round ends: a calendar's in front of a meeting, an
/// alert's in front of its row. As tall as it is laid out, less `inset` at either end; a
/// caller that wants a fixed height sets it.
class ColorStripe : public QWidget {
public:
  static constexpr int kWidth = 3;

  ColorStripe(QColor color, QWidget* parent = nullptr);
  /// A stripe whose colour is read at paint time.
  ColorStripe(std::function<QColor()> color, int inset, QWidget* parent = nullptr);

  QColor color() const { return color_(); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::function<QColor()> color_;
  int inset_ = 0;
};

}  // namespace pondrel
