#include "app/main/ApplicationParts.h"

#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountStore.h"
#include "app/accounts/BrowserAccountSignIn.h"
#include "app/calendar/CompositeCalendarProvider.h"
#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/LocalCalendarProvider.h"
#include "app/calendar/LocalCalendarStore.h"
#include "app/calendar/RemindersProvider.h"
#include "app/calendar/RemoteCalendarAPI.h"
#include "app/calendar/RemoteCalendarProvider.h"
#include "app/headsup/BannerPanel.h"  // HeadsUpBanner keeps a pointer to its window type
#include "app/headsup/HeadsUpBanner.h"
#include "app/main/PendingServices.h"
#include "app/main/StandardServices.h"
#include "app/updates/AppUpdater.h"
#include "platform/AutostartLoginItem.h"
#include "platform/DesktopBrowserOpener.h"
#include "platform/LibsecretVault.h"
#include "platform/QSettingsDefaults.h"
#include "platform/SystemClock.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace pondrel {

/// What the parts share: they must outlive the stores, sources and services built on them.
struct ApplicationParts::Shared {
  Shared()
      : loginItem(AutostartLoginItem::forCurrentUser()),
        accountSettings(AccountServiceSettings::fromBuild()),
        signIn(network, browser, accountSettings),
        calendarService(network, accountSettings) {}

  QSettingsDefaults defaults;
  AutostartLoginItem loginItem;
  LibsecretVault vault;
  QNetworkAccessManager network;
  DesktopBrowserOpener browser;
  AccountServiceSettings accountSettings;
  BrowserAccountSignIn signIn;
  RemoteCalendarAPI calendarService;
};

ApplicationParts::ApplicationParts() : shared_(std::make_unique<Shared>()) {}

ApplicationParts::~ApplicationParts() = default;

std::unique_ptr<TakeoverPresenting> ApplicationParts::makeTakeover() { return PendingServices::takeover(); }

std::unique_ptr<SettingsStore> ApplicationParts::makeSettingsStore() {
  return std::make_unique<SettingsStore>(shared_->defaults, shared_->loginItem);
}

std::unique_ptr<AccountManaging> ApplicationParts::makeAccountStore() {
  return std::make_unique<AccountStore>(shared_->defaults, shared_->vault, shared_->signIn);
}

CoordinatorServices ApplicationParts::makeServices(std::unique_ptr<TakeoverPresenting> takeover, SettingsStore& store,
                                                   AccountManaging& accounts) {
  CoordinatorServices services = standardServices(shared_->defaults);

  // The calendar sources, merged in this order: connected accounts, calendars on this
  // computer, subscribed links, reminders. The local calendars and the reminders read the
  // same folder tree, once.
  auto remote = std::make_shared<RemoteCalendarProvider>(accounts, shared_->calendarService);
  auto folder = std::make_shared<LocalCalendarStore>(LocalCalendarStore::defaultRoot(), SystemClock::now,
                                                     Calendar::system);
  auto local = std::make_shared<LocalCalendarProvider>(folder, SystemClock::now);
  auto subscribed = std::make_shared<ICSCalendarProvider>(shared_->vault);
  QPointer<SettingsStore> settings(&store);
  auto reminders = std::make_shared<RemindersProvider>(
      folder, [settings] { return settings && settings->settings().remindersEnabled; }, SystemClock::now);
  services.calendars.composite = std::make_unique<CompositeCalendarProvider>(
      std::vector<std::shared_ptr<CalendarProviding>>{remote, local, subscribed, reminders});
  std::weak_ptr<RemoteCalendarProvider> weakRemote = remote;
  std::weak_ptr<RemindersProvider> weakReminders = reminders;
  services.calendars.accountsChanged = [weakRemote] {
    if (auto source = weakRemote.lock())
      source->accountsChanged();
  };
  services.calendars.settingsChanged = [weakReminders] {
    if (auto source = weakReminders.lock())
      source->settingChanged();
  };
  services.calendars.completeReminder = [weakReminders](const std::string& eventID) {
    auto source = weakReminders.lock();
    return source && source->complete(eventID);
  };

  services.takeover = std::move(takeover);
  services.banner = std::make_unique<HeadsUpBanner>();
  services.menuBar = PendingServices::menuBar();
  services.focus = PendingServices::focus();
  services.hotKeys = PendingServices::hotKeys();
  services.shortcuts = PendingServices::shortcuts();
  services.slack = PendingServices::slack();
  services.widgetFeed = PendingServices::widgetFeed();
  services.deviceAccount = PendingServices::deviceAccount();
  services.relay = PendingServices::relay();
  services.settingsWindow = PendingServices::settingsWindow();
  return services;
}

void ApplicationParts::publish(AppCoordinator&) {
  // The automation entry points (D-Bus actions, script commands) take the coordinator here
  // once they are part of the build.
}

void ApplicationParts::startUpdater() { AppUpdater::shared().start(); }

}  // namespace pondrel
