/*
 * Assembles the production collaborators the coordinator runs with, and the tray menu bar.
 * standardServices fills a CoordinatorServices with clock and calendar readers, objects it owns,
 * and the composite calendar sources, while only borrowing defaults, accounts, vault and sounds,
 * which must outlive the result. standardMenuBar builds the tray controller over a settings store
 * the caller keeps alive.
 */
#include "app/program/StandardServices.h"

#include "app/calendar/StandardCalendarSources.h"
#include "app/desktop/DesktopWorkspace.h"
#include "app/headsup/HeadsUpBanner.h"
#include "app/links/MeetingLinkLauncher.h"
#include "app/localization/FormatContext.h"
#include "app/media/MediaPauser.h"
#include "app/menubar/MenuBarController.h"
#include "app/sharing/ScreenShareDetector.h"
#include "app/takeover/TakeoverController.h"
#include "app/updates/AppUpdater.h"
#include "platform/files/DataFolder.h"
#include "platform/system/SystemCalendar.h"
#include "platform/system/SystemChangeWatcher.h"
#include "platform/system/SystemClock.h"
#include "platform/system/WallClockScheduler.h"

namespace pondrel {

CoordinatorServices standardServices(Defaults& defaults, AccountTokenProviding& accounts, SecretVault& vault,
                                     AlertSoundPlaying& sounds, std::function<bool()> remindersEnabled,
                                     SaveReporting* saves) {
  CoordinatorServices services;
  // These lambdas read the clock and the system calendar anew at each call, not once here.
  services.now = [] { return SystemClock::now(); };
  services.systemCalendar = [] { return SystemCalendar::current(); };
  services.scheduler = std::make_unique<WallClockScheduler>();
  services.systemChanges = std::make_unique<SystemChangeWatcher>();
  services.screenShare = std::make_unique<ScreenShareDetector>();
  services.workspace = std::make_unique<DesktopWorkspace>();
  services.linkLauncher = std::make_unique<MeetingLinkLauncher>();
  services.mediaPauser = std::make_unique<MediaPauser>();
  // The banner and the takeover receive the same sounds pointer, so one player serves both.
  services.banner = std::make_unique<HeadsUpBanner>(FormatContext::system, &sounds);
  services.takeover = std::make_unique<TakeoverController>(FormatContext::system, nullptr, &sounds);
  StandardCalendarSources::Settings calendarSettings = StandardCalendarSources::Settings::standard();
  // Only the subscribed-link settings receive saves; a null saves is passed on as it is.
  calendarSettings.subscriptions.saves = saves;
  services.calendars =
      StandardCalendarSources::make(accounts, vault, std::move(remindersEnabled), std::move(calendarSettings));
  // Defaults is kept by address only, so it must outlive the returned services.
  services.defaults = &defaults;
  services.dataFolder = DataFolder::location();
  services.installation = Installation::current();
  return services;
}

std::unique_ptr<MenuBarControlling> standardMenuBar(SettingsStore& store) {
  MenuBarController::Options options;
  options.formatContext = FormatContext::system;
  // Each opening of the panel asks the updater for a background check, which runs only when one is
  // due.
  options.panelOpened = [] { AppUpdater::shared().checkInBackgroundIfDue(); };
  return std::make_unique<MenuBarController>(store, std::move(options));
}

}  // namespace pondrel
