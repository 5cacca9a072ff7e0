#pragma once

#include "app/headsup/BannerAction.h"
#include "app/headsup/BannerContent.h"
#include "app/sound/AlertSoundPlaying.h"

#include <functional>
#include <optional>

namespace pondrel {

/// The corner banner (`HeadsUpBanner`): one at a time, a new one replaces the one on screen.
class BannerPresenting {
public:
  virtual ~BannerPresenting() = default;

  /// Whether the banners draw their text large; the coordinator points it at the settings.
  std::function<bool()> largeText = [] { return false; };

  /// Replaces any banner on screen, plays the sound when one is given, and later calls
  /// `onAction` at most once with the user's answer.
  virtual void show(const BannerContent& content, const std::optional<AlertSoundPlaying::Request>& sound,
                    std::function<void(BannerAction)> onAction) = 0;
  /// Closes the banner on screen, dropping its callback uncalled; harmless when none shows.
  virtual void close() = 0;
  virtual bool isShowing() const = 0;
};

}  // namespace pondrel
