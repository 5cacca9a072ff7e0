#pragma once

#include "app/widgets/HoverButton.h"

#include <QColor>

#include <functional>

namespace pondrel {

/// The small cross in the banner's top-right corner: a 10-point symbol, not scaled with the
/// text, in a 20 by 20 frame that takes clicks everywhere.
class BannerCloseButton : public HoverButton {
  Q_OBJECT
public:
  static constexpr int kFrame = 20;
  static constexpr double kSymbolSize = 10;

  explicit BannerCloseButton(std::function<void()> action, QWidget* parent = nullptr);

  /// White at 0.62, plain white under increased contrast.
  QColor color() const;

  QSize sizeHint() const override { return {kFrame, kFrame}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pondrel
