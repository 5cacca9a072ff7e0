#pragma once

#include <QRectF>
#include <QWidget>

namespace pondrel {

/// The glowing dot before "Pondrel" in the panel's header: an 11-point dot in a square wide
/// enough for its glow, which a parent would otherwise cut off at the panel's padding.
class HeaderDot : public QWidget {
public:
  static constexpr double kDot = 11;
  static constexpr double kGlowRadius = 6;

  explicit HeaderDot(QWidget* parent = nullptr);

  QRectF dotRect() const { return {kGlowRadius, kGlowRadius, kDot, kDot}; }

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pondrel
