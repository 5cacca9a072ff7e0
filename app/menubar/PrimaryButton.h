#pragma once

#include "app/widgets/HoverButton.h"
#include "app/widgets/SymbolLabel.h"

#include <QColor>
#include <QString>

#include <string>

class QGraphicsDropShadowEffect;

namespace pondrel {

/// The panel's full-width call to action ("Join Zoom", "Open Settings"): a symbol and a
/// title in the on-accent colour on an accent capsule that glows in the accent colour.
class PrimaryButton : public HoverButton {
  Q_OBJECT
public:
  PrimaryButton(QString title, std::string symbol, std::function<void()> action, QWidget* parent = nullptr);

  SymbolLabel label() const;
  /// Gradient of the capsule, top to bottom.
  QColor gradientTop() const;
  QColor gradientBottom() const;
  /// White at 0.9, width 2, under increased contrast; otherwise none (width 0).
  double borderWidth() const;
  double shadowBlur() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void hoverChanged(bool hovering) override;
  bool hitButton(const QPoint& position) const override;

private:
  void updateShadow();

  std::string symbol_;
  QGraphicsDropShadowEffect* shadow_;
};

}  // namespace pondrel
