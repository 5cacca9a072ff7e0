#pragma once

#include <QColor>
#include <QWidget>

namespace pondrel {

/// A small filled circle in a calendar's colour.
class ColorDot : public QWidget {
public:
  ColorDot(QColor color, int diameter, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor color_;
};

}  // namespace pondrel
