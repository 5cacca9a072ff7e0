#pragma once

#include "app/widgets/HoverButton.h"

#include <QColor>
#include <QFont>

#include <functional>

namespace pondrel {

/// A capsule button of the banner's button row. The primary one (the first of the row) is
/// filled with the look's accent and labelled in its on-accent colour; the others are the
/// faint white fill with white text. Under increased contrast every one gets a 2-point white
/// border inside its edge.
class BannerButton : public HoverButton {
  Q_OBJECT
public:
  static constexpr double kFontSize = 12.5;
  static constexpr double kHorizontalPadding = 12;
  static constexpr double kVerticalPadding = 6;

  /// `scale` is the banner's text scale.
  BannerButton(const QString& label, const QString& hint, bool primary, double scale, std::function<void()> action,
               QWidget* parent = nullptr);

  bool isPrimary() const { return primary_; }
  QFont labelFont() const;
  QColor fill() const;
  QColor textColor() const;
  /// 2 under increased contrast, else 0 (the border is clear).
  double borderWidth() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;

private:
  bool primary_;
  double scale_;
};

}  // namespace pondrel
