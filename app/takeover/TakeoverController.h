#pragma once

#include "app/localization/FormatContext.h"
#include "app/sound/AlertSoundPlaying.h"
#include "app/takeover/TakeoverContent.h"
#include "app/takeover/TakeoverPresenting.h"

#include <QList>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScreen;
class QTimer;

namespace pondrel {

class Announcer;
class ScreenSource;
class TakeoverWindow;

/// Puts the full-screen takeover on the screen: one frameless window per chosen screen (all,
/// the main one, or the pointer's), above other windows, hosting the meeting or the attention
/// view. Return and keypad Enter answer the primary action while no takeover button has
/// keyboard focus, Esc always dismisses. Each show fades in (not under reduced motion), plays
/// the alert sound when the settings ask for it and is announced half a second later. When
/// the screens change, the windows are rebuilt in place, without fade, sound or
/// announcement. Each takeover answers at most once, after its windows are gone; a replaced
/// or dismissed one never answers, and neither does one shown while there is no screen: it
/// is not kept, and `onScreenAppeared` is called once a screen comes. Main thread only.
class TakeoverController : public QObject, public TakeoverPresenting {
  Q_OBJECT
public:
  static constexpr int kFadeMilliseconds = 250;
  static constexpr int kAnnouncementDelayMilliseconds = 500;

  /// Writes times as `formatContext` says at each show. Covers the screens of `screens`, else
  /// the application's. Plays through `sounds`, the one alert sound of the run that the banner
  /// shares, so that a new sound stops the one before whichever surface started it; without
  /// it nothing plays. Speaks through `announcer`, else through its own. None is owned; they
  /// must outlive the controller.
  explicit TakeoverController(FormatContext::Source formatContext, ScreenSource* screens = nullptr,
                              AlertSoundPlaying* sounds = nullptr, Announcer* announcer = nullptr,
                              QObject* parent = nullptr);
  ~TakeoverController() override;

  /// Where each show reads the X key codes held down as it comes; the X server's keyboard
  /// unless set. Those keys answer nothing until they are let go.
  void setKeysDown(std::function<std::vector<std::uint8_t>()> keysDown) { keysDown_ = std::move(keysDown); }

  bool isShowing() const override { return showing_; }
  bool hasScreen() const override;
  void showMeeting(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions,
                   const AlertSettings& settings, OnAction onAction) override;
  void showAttention(const AttentionAlert& alert, int moreWaiting, const AlertSettings& settings,
                     OnAction onAction) override;
  /// Closes without answering. With nothing showing, nothing happens.
  void dismiss() override;
  void dismissByUser() override;
  void activatePrimary() override;

  /// What is showing, if anything.
  const std::optional<TakeoverContent>& content() const { return content_; }
  /// The settings of the last show.
  const AlertSettings& settings() const { return settings_; }
  /// One window per covered screen, in the order of `targetScreens()`.
  const QList<TakeoverWindow*>& windows() const { return windows_; }
  /// The window made active, on the pointer's screen when one is there.
  TakeoverWindow* keyWindow() const { return keyWindow_; }
  /// How many takeover buttons hold keyboard focus now.
  int focusedButtons() const { return focusedButtons_; }
  /// The pending announcement, or null.
  QTimer* announcementTimer() const;
  /// The text the pending announcement will say.
  const QString& pendingAnnouncement() const { return pendingAnnouncement_; }

  /// The screens the current settings choose.
  QList<QScreen*> targetScreens() const;
  /// The screen under the pointer, else the primary one; null without screens.
  QScreen* pointerScreen() const;

  /// Answers a key as the windows do: true when handled.
  bool handleKey(int key);

private:
  void show(TakeoverContent content, const AlertSettings& settings, OnAction onAction);
  /// `by` names what answered, for the trace.
  void finish(const TakeoverAction& action, const char* by);
  void closeWindows();
  void buildWindows(bool fade);
  void raise();
  void rebuild();
  void announceLater();
  void announceNow();
  void buttonFocusChanged(bool focused);

  FormatContext::Source formatContext_;
  ScreenSource* screens_;
  AlertSoundPlaying* sounds_;
  Announcer* announcer_;
  std::unique_ptr<ScreenSource> ownScreens_;
  std::unique_ptr<Announcer> ownAnnouncer_;

  QList<TakeoverWindow*> windows_;
  TakeoverWindow* keyWindow_ = nullptr;
  bool showing_ = false;
  std::optional<TakeoverContent> content_;
  AlertSettings settings_;
  OnAction onAction_;
  int focusedButtons_ = 0;
  /// Takeovers shown so far; tells the buttons and keys of the showing one from those of a
  /// replaced one whose windows are still on their way out.
  std::uint64_t shownCount_ = 0;
  QTimer* announcement_;
  QString pendingAnnouncement_;
  QTimer* rebuildSoon_;
  bool hadScreen_ = true;
  std::function<std::vector<std::uint8_t>()> keysDown_;
  /// The keys that were down when the showing takeover came.
  std::vector<std::uint8_t> heldBeforeShow_;
};

}  // namespace pondrel
