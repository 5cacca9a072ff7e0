#pragma once

#include "app/links/MeetingLinkLaunching.h"
#include "app/main/CalendarProviding.h"
#include "app/main/MenuBarControlling.h"
#include "app/main/TakeoverPresenting.h"
#include "app/main/WorkspaceActions.h"
#include "app/media/MediaPausing.h"
#include "app/sharing/ScreenShareDetecting.h"
#include "app/sound/AlertSoundPlaying.h"
#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/base/Url.h"
#include "core/model/AlertSettings.h"
#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DailyPreview.h"
#include "platform/Defaults.h"
#include "platform/Installation.h"
#include "platform/system/Scheduler.h"
#include "platform/system/SystemChanges.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The coordinator's view of the services it drives. Each is a small interface with one
// production implementation, so the coordinator's tests can run it with a fake clock and a
// fake of every collaborator.

namespace pondrel {

// ---- Alert presentation -------------------------------------------------------------------

/// What the corner banner shows.
struct BannerContent {
  enum class Kind { headsUp, meetingNow, heldMeeting, dailyPreview, note, heldWaiting, heldTimer };

  Kind kind = Kind::note;
  /// The meeting of `headsUp`, `meetingNow` and `heldMeeting`.
  std::optional<MeetingEvent> event;
  /// The content of `dailyPreview`.
  std::optional<DailyPreview::Content> preview;
  /// The texts of `note`.
  std::string title;
  std::string detail;

  static BannerContent headsUp(MeetingEvent event) { return withEvent(Kind::headsUp, std::move(event)); }
  static BannerContent meetingNow(MeetingEvent event) { return withEvent(Kind::meetingNow, std::move(event)); }
  static BannerContent heldMeeting(MeetingEvent event) { return withEvent(Kind::heldMeeting, std::move(event)); }
  static BannerContent dailyPreview(DailyPreview::Content content) {
    BannerContent banner;
    banner.kind = Kind::dailyPreview;
    banner.preview = std::move(content);
    return banner;
  }
  static BannerContent note(std::string title, std::string detail) {
    BannerContent banner;
    banner.kind = Kind::note;
    banner.title = std::move(title);
    banner.detail = std::move(detail);
    return banner;
  }
  static BannerContent heldWaiting() { return BannerContent{Kind::heldWaiting, {}, {}, {}, {}}; }
  static BannerContent heldTimer() { return BannerContent{Kind::heldTimer, {}, {}, {}, {}}; }

  bool operator==(const BannerContent&) const = default;

private:
  static BannerContent withEvent(Kind kind, MeetingEvent event) {
    BannerContent banner;
    banner.kind = kind;
    banner.event = std::move(event);
    return banner;
  }
};

/// A banner's one answer.
struct BannerAction {
  enum class Kind { join, showAnyway, close };

  Kind kind = Kind::close;
  /// The link of `join`.
  std::optional<Url> url;

  static BannerAction join(Url url) { return {Kind::join, std::move(url)}; }
  static BannerAction showAnyway() { return {Kind::showAnyway, std::nullopt}; }
  static BannerAction close() { return {Kind::close, std::nullopt}; }

  bool operator==(const BannerAction&) const = default;
};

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

// ---- Automation ---------------------------------------------------------------------------

/// The rule of the active Focus filter.
struct FocusRule {
  enum class Meetings { takeOver, bannerOnly, off };
  enum class Questions { takeOver, hold };

  Meetings meetings = Meetings::takeOver;
  Questions questions = Questions::takeOver;

  bool operator==(const FocusRule&) const = default;
};

/// The Focus filter's state (`FocusFilterState`): the rule, and a callback after it changed.
class FocusFilter {
public:
  virtual ~FocusFilter() = default;

  /// Called on the main thread after a changed rule was applied.
  std::function<void()> onChange;

  virtual FocusRule rule() const = 0;
  /// Starts reading the active filter; applies it (and calls `onChange`) when it differs.
  virtual void loadCurrent() = 0;
};

/// The hot-key actions, in the order the settings list them.
enum class ShortcutAction { joinNext, togglePause, openPanel, dismissAlert };

/// The registered system-wide hot keys (`GlobalShortcuts`).
class GlobalShortcutKeys {
public:
  virtual ~GlobalShortcutKeys() = default;
  /// Receives each pressed hot key on the main thread.
  std::function<void(ShortcutAction)> onAction;
};

/// Runs one of the user's shortcuts with a JSON description of the moment (`ShortcutRunner`).
/// A blank or absent name runs nothing; runs happen in the background and never fail visibly.
class ShortcutRunning {
public:
  enum class Moment { takeover, join };

  virtual ~ShortcutRunning() = default;
  virtual void run(const std::optional<std::string>& name, Moment moment, const MeetingEvent& event) = 0;
  virtual void run(const std::optional<std::string>& name, const AttentionAlert& alert) = 0;
  /// A join of a link that no known meeting carries: the input names only the link.
  virtual void runForLink(const std::optional<std::string>& name, const Url& link) = 0;
};

/// Setting the user's Slack status at a join (`SlackStatusService`).
class SlackStatusSetting {
public:
  virtual ~SlackStatusSetting() = default;
  virtual bool isOn() const = 0;
  /// Returns at once; failures are logged, never shown.
  virtual void setStatusOnJoin(Date endingAt) = 0;
};

// ---- Companion outputs --------------------------------------------------------------------

/// The writer of the widget file (`WidgetFeed`).
class WidgetFeeding {
public:
  virtual ~WidgetFeeding() = default;
  /// Rewrites the widget file when its content changed or it is old; never fails.
  virtual void update(const std::vector<MeetingEvent>& events, bool hasCalendarAccess, std::optional<Date> pausedUntil,
                      Date now) = 0;
};

/// The phone relay (`PhoneRelay`), with the forwarding rule it applies to alerts.
class PhoneRelaying {
public:
  virtual ~PhoneRelaying() = default;
  /// Whether an alert should go to the phones now (`RelayPolicy`, with the user's idle time
  /// and the screen lock read at the call).
  virtual bool shouldForward(const AttentionAlert& alert) = 0;
  /// Seal and send when relaying is on; returns at once, failures are dropped.
  virtual void forwardAlert(const AttentionAlert& alert) = 0;
  virtual void forwardResolve(const std::string& id) = 0;
};

/// The sign-in to the product's account (`DeviceAccountStore`) that the relay needs.
class DeviceAccount {
public:
  virtual ~DeviceAccount() = default;
  /// Called on the main thread after a sign-in, a sign-out or another change of the state.
  std::function<void()> onChange;
};

// ---- Settings window, calendars, desktop --------------------------------------------------

/// The settings window (`SettingsWindowController`) and the models it keeps without a window.
class SettingsWindow {
public:
  virtual ~SettingsWindow() = default;
  virtual void show() = 0;
  /// Re-reads the subscribed calendars and redraws the calendar list.
  virtual void refreshCalendars() = 0;
  /// Reloads the connected calendar accounts (`accountsModel.reload()`).
  virtual void reloadAccounts() = 0;
  /// Reloads the product-account sign-in (`signInModel.reload()`).
  virtual void reloadSignIn() = 0;
};

/// The calendar sources: the composite the coordinator reads, and what it tells the sources
/// inside it.
struct CalendarSources {
  /// Remote accounts, local calendars, subscribed links and reminders, merged.
  std::unique_ptr<CalendarProviding> composite;
  /// The remote source forgets the calendars of accounts that are gone.
  std::function<void()> accountsChanged;
  /// The reminders source re-reads whether reminders are on.
  std::function<void()> settingsChanged;
  /// Marks a reminder done; false when it could not be.
  std::function<bool(const std::string& eventID)> completeReminder;
};

// ---- The bundle ---------------------------------------------------------------------------

/// Everything the coordinator owns and drives, apart from the settings store and the account
/// store, which the application makes first and lends it. The coordinator takes the bundle
/// whole; every member must be set.
struct CoordinatorServices {
  /// The current instant.
  std::function<Date()> now;
  /// The calendar of the system's time zone; asked again after the zone changed.
  std::function<Calendar()> systemCalendar;
  std::unique_ptr<Scheduler> scheduler;
  std::unique_ptr<SystemChanges> systemChanges;
  std::unique_ptr<ScreenShareDetecting> screenShare;
  std::unique_ptr<FocusFilter> focus;
  std::unique_ptr<WorkspaceActions> workspace;
  std::unique_ptr<MeetingLinkLaunching> linkLauncher;
  std::unique_ptr<MediaPausing> mediaPauser;
  CalendarSources calendars;
  std::unique_ptr<TakeoverPresenting> takeover;
  std::unique_ptr<BannerPresenting> banner;
  std::unique_ptr<MenuBarControlling> menuBar;
  std::unique_ptr<WidgetFeeding> widgetFeed;
  std::unique_ptr<DeviceAccount> deviceAccount;
  std::unique_ptr<PhoneRelaying> relay;
  std::unique_ptr<SlackStatusSetting> slack;
  std::unique_ptr<ShortcutRunning> shortcuts;
  std::unique_ptr<GlobalShortcutKeys> hotKeys;
  std::unique_ptr<SettingsWindow> settingsWindow;
  /// The user's defaults ("quickTimer", "dailyPreviewLastDay"); not owned.
  Defaults* defaults = nullptr;
  /// The data folder: "alerts.json", "waiting.json" and the agent inbox "inbox" live here.
  std::filesystem::path dataFolder;
  /// Where the program runs from, for the open-at-login rule.
  Installation installation;

  /// Whether every member is set, as the coordinator requires.
  bool isComplete() const {
    return now && systemCalendar && scheduler && systemChanges && screenShare && focus && workspace && linkLauncher &&
           mediaPauser && calendars.composite && takeover && banner && menuBar && widgetFeed && deviceAccount &&
           relay && slack && shortcuts && hotKeys && settingsWindow && defaults && !dataFolder.empty();
  }

  std::filesystem::path alertsFile() const { return dataFolder / "alerts.json"; }
  std::filesystem::path waitingFile() const { return dataFolder / "waiting.json"; }
  std::filesystem::path inboxFolder() const { return dataFolder / "inbox"; }
};

}  // namespace pondrel
