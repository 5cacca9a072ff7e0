#pragma once

#include "app/headsup/BannerPanel.h"
#include "app/headsup/BannerPresenting.h"
#include "app/localization/FormatContext.h"
#include "app/sound/AlertSoundPlaying.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QScreen;
class QTimer;

namespace pondrel {

class Announcer;

/// The one heads-up banner of the run: a card in the top-right corner of the pointer's
/// screen that never takes focus. It shows one content at a time (a new one replaces the
/// old one silently), fades in, announces itself, plays an optional sound and closes by
/// itself after a while. The caller hears at most one action per banner, only when the user
/// presses one of its buttons, and only after the banner has closed. Main thread only.
class HeadsUpBanner : public QObject, public BannerPresenting {
  Q_OBJECT
public:
  using ActionHandler = std::function<void(BannerAction)>;

  static constexpr int kRightInset = 16;
  static constexpr int kTopInset = 12;
  static constexpr int kFadeMilliseconds = 200;

  /// Writes times as `formatContext` says at each show. Plays through `sounds`, the one alert
  /// sound of the run that the takeover shares, so that a new sound stops the one before
  /// whichever surface started it; without it nothing plays. Speaks through `announcer`, else
  /// through its own. Neither is owned; they must outlive the banner.
  explicit HeadsUpBanner(FormatContext::Source formatContext, AlertSoundPlaying* sounds = nullptr,
                         Announcer* announcer = nullptr, QObject* parent = nullptr);
  ~HeadsUpBanner() override;

  /// Replaces any showing banner with one for `content`; `onAction` later receives the
  /// button the user pressed, if any.
  void show(const BannerContent& content, const std::optional<AlertSoundPlaying::Request>& sound,
            ActionHandler onAction) override;
  /// Closes the showing banner, if any, without answering.
  void close() override;
  bool isShowing() const override { return panel_ != nullptr; }

  // `largeText` (inherited) is asked once at each show: whether to draw the banner with
  // large text.

  /// Seconds a banner stays up without an answer: a heads-up 10, a note 6, the rest 45.
  static int autoCloseSeconds(const BannerContent& content);

  /// The showing banner's window, or null when none is showing.
  BannerPanel* panel() const { return panel_; }
  /// The auto-close timer of the showing banner, or null.
  QTimer* closeTimer() const { return closeTimer_; }

  /// The screen a banner goes to: the first whose geometry holds `pointer`, else the
  /// primary screen; null without screens.
  static QScreen* targetScreen(QPoint pointer);
  /// The top-left corner of a banner of `size` in a screen's available area: 16 in from its
  /// right edge and 12 below its top.
  static QPoint origin(QSize size, QRect available);

private:
  void closeByTimer();
  void place(BannerPanel& panel) const;
  void fadeIn(BannerPanel& panel);
  void play(const AlertSoundPlaying::Request& sound);

  FormatContext::Source formatContext_;
  AlertSoundPlaying* sounds_;
  Announcer* announcer_;
  std::unique_ptr<Announcer> ownAnnouncer_;
  QPointer<BannerPanel> panel_;
  QTimer* closeTimer_ = nullptr;
  ActionHandler onAction_;
  /// Banners shown so far; tells a button of the showing banner from one of a replaced one.
  std::uint64_t shownCount_ = 0;
};

}  // namespace pondrel
