#pragma once

#include "core/companion/WidgetSnapshot.h"

#include <QColor>
#include <QWidget>

namespace pondrel {

/// The widget's whole area in the look's background colour (black when the text is not a
/// colour), with rounded corners of `radius` (0: square) and nothing outside them.
class WidgetBackground : public QWidget {
  Q_OBJECT

public:
  explicit WidgetBackground(const WidgetSnapshot::Colors& colors, double radius = 0, QWidget* parent = nullptr);

  QColor color() const { return color_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor color_;
  double radius_;
};

}  // namespace pondrel
