#pragma once

#include "app/headsup/BannerView.h"

#include <QWidget>

namespace pondrel {

/// The window of one banner: frameless, translucent around the card, above other windows and
/// on every desktop, never taking focus and never activating the application. It is sized once
/// to its view and a clear margin around it, where the card's shadow falls.
/// Made anew for each banner and closed (deleted) at its end.
class BannerPanel : public QWidget {
  Q_OBJECT
public:
  /// The clear margin on every side of the card, as wide as the shadow reaches.
  static constexpr int kShadowMargin = 12;
  static constexpr double kShadowBlur = 20;
  static constexpr double kShadowOffset = 4;
  static constexpr double kShadowOpacity = 0.45;

  BannerPanel(BannerContent content, bool largeText, FormatContext context, BannerView::ActionHandler onAction);

  BannerView& view() const { return *view_; }

  /// Whether the banner asks to be left out of screen sharing and recording. The mark is set
  /// on its window (see `WindowStates::markExcludedFromCapture`); no Linux capture program
  /// honours it yet.
  bool excludedFromCapture() const { return excludedFromCapture_; }

  /// Banners that may name what the user keeps private while the screen is shared (the held
  /// ones, notes, and a preview whose titles are hidden) ask not to be captured.
  static bool excludesFromCapture(const BannerContent& content);

private:
  BannerView* view_;
  bool excludedFromCapture_;
};

}  // namespace pondrel
