#pragma once

#include "app/automation/FocusFilter.h"
#include "app/automation/ShortcutRunning.h"
#include "app/calendar/CalendarSources.h"
#include "app/desktop/WorkspaceActions.h"
#include "app/deviceaccount/DeviceAccount.h"
#include "app/headsup/BannerPresenting.h"
#include "app/hotkeys/GlobalShortcutKeys.h"
#include "app/links/MeetingLinkLaunching.h"
#include "app/media/MediaPausing.h"
#include "app/menubar/MenuBarControlling.h"
#include "app/relay/PhoneRelaying.h"
#include "app/settings/SettingsWindow.h"
#include "app/sharing/ScreenShareDetecting.h"
#include "app/slack/SlackStatusSetting.h"
#include "app/takeover/TakeoverPresenting.h"
#include "app/widgetfeed/WidgetFeeding.h"
#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "platform/files/SaveOutcome.h"
#include "platform/system/Defaults.h"
#include "platform/system/Installation.h"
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
  /// Hears the outcome of every save of the state files; not owned.
  SaveReporting* saves = nullptr;
  /// The data folder: "alerts.json", "waiting.json" and the agent inbox "inbox" live here.
  std::filesystem::path dataFolder;
  /// Where the program runs from, for the open-at-login rule.
  Installation installation;

  /// Whether every member is set, as the coordinator requires.
  bool isComplete() const {
    return now && systemCalendar && scheduler && systemChanges && screenShare && focus && workspace && linkLauncher &&
           mediaPauser && calendars.composite && takeover && banner && menuBar && widgetFeed && deviceAccount &&
           relay && slack && shortcuts && hotKeys && settingsWindow && defaults && saves && !dataFolder.empty();
  }

  std::filesystem::path alertsFile() const { return dataFolder / "alerts.json"; }
  std::filesystem::path waitingFile() const { return dataFolder / "waiting.json"; }
  std::filesystem::path inboxFolder() const { return dataFolder / "inbox"; }
};

}  // namespace pondrel
