#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace pondrel {

/// A small filled circle in a calendar's colour.
class ColorDot : public QWidget {
public:
  ColorDot(QColor color, int diameter, QWidget* parent = nullptr);
  /// A dot whose colour is read at paint time.
  ColorDot(std::function<QColor()> color, int diameter, QWidget* parent = nullptr);

  QColor color() const { return color_(); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::function<QColor()> color_;
};

}  // namespace pondrel
