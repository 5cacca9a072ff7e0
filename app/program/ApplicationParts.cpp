#include "app/program/ApplicationParts.h"

#include "app/account/AccountServerClient.h"
#include "app/account/DeviceAccountStore.h"
#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountStore.h"
#include "app/accounts/BrowserAccountSignIn.h"
#include "app/automation/FocusFilterAdaptor.h"
#include "app/automation/FocusFilterHandle.h"
#include "app/automation/FocusFilterState.h"
#include "app/automation/ScriptAdaptor.h"
#include "app/automation/ShortcutRunner.h"
#include "app/automation/ShortcutsAdaptor.h"
#include "app/automation/ShortcutsBridge.h"
#include "app/program/CoordinatorAutomationHost.h"
#include "app/program/PendingServices.h"
#include "app/program/SharedDeviceAccount.h"
#include "app/program/SharedPhoneRelay.h"
#include "app/program/StandardServices.h"
#include "app/relay/PhoneRelay.h"
#include "app/shortcuts/GlobalShortcuts.h"
#include "app/shortcuts/ShortcutStore.h"
#include "app/slack/KeychainSlackStore.h"
#include "app/slack/NetworkSlackHTTP.h"
#include "app/slack/SlackBrowserSignIn.h"
#include "app/slack/SlackStatusService.h"
#include "app/sound/AlertSound.h"
#include "app/takeover/TakeoverController.h"
#include "app/theme/Theme.h"
#include "app/updates/AppUpdater.h"
#include "app/widgetfeed/WidgetFeed.h"
#include "platform/desktop/DesktopBrowserOpener.h"
#include "platform/secrets/LibsecretVault.h"
#include "platform/session/AutostartLoginItem.h"
#include "platform/session/ScreenLock.h"
#include "platform/system/QSettingsDefaults.h"
#include "platform/system/SystemClock.h"
#include "platform/system/SystemLog.h"
#include "platform/x11/IdleTime.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetReload.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace pondrel {

/// What the parts share: they must outlive the stores, sources and services built on them.
struct ApplicationParts::Shared {
  Shared()
      : loginItem(AutostartLoginItem::forCurrentUser()),
        accountSettings(AccountServiceSettings::fromBuild()),
        signIn(network, browser, accountSettings), slackStore(vault), slackHTTP(network), slackSignIn(browser),
        accountServer(network, AccountServerClient::baseURL(defaults)),
        deviceAccount(vault, defaults, accountServer), shortcuts(defaults) {}

  QSettingsDefaults defaults;
  AutostartLoginItem loginItem;
  LibsecretVault vault;
  QNetworkAccessManager network;
  DesktopBrowserOpener browser;
  AccountServiceSettings accountSettings;
  BrowserAccountSignIn signIn;
  KeychainSlackStore slackStore;
  NetworkSlackHTTP slackHTTP;
  SlackBrowserSignIn slackSignIn;

  // The Focus filter lives for the whole program, so a rule applied while launching holds.
  FocusFilterState focus;
  ShortcutsBridge bridge;
  std::unique_ptr<AutomationHost> host;
  std::function<Date()> now;
  std::vector<QPointer<QObject>> adaptors;
  AccountServerClient accountServer;
  /// The one product account of the run: the relay, the coordinator and the sign-in section
  /// share it.
  DeviceAccountStore deviceAccount;
  /// Made with the settings store it reads the switch from.
  std::unique_ptr<PhoneRelay> relay;
  /// The one store of the hot-key combinations: the hot keys and the settings window share it.
  ShortcutStore shortcuts;
};

ApplicationParts::ApplicationParts() : shared_(std::make_unique<Shared>()) {}

ApplicationParts::~ApplicationParts() {
  // The adaptors belong to the exported object, which outlives these parts.
  for (const QPointer<QObject>& adaptor : shared_->adaptors)
    delete adaptor.data();
}

std::unique_ptr<TakeoverPresenting> ApplicationParts::makeTakeover() {
  auto takeover = std::make_unique<TakeoverController>();
  takeover->setOwnedSounds(std::make_unique<AlertSound>());
  return takeover;
}

std::unique_ptr<SettingsStore> ApplicationParts::makeSettingsStore() {
  return std::make_unique<SettingsStore>(shared_->defaults, shared_->loginItem);
}

std::unique_ptr<AccountManaging> ApplicationParts::makeAccountStore() {
  return std::make_unique<AccountStore>(shared_->defaults, shared_->vault, shared_->signIn);
}

CoordinatorServices ApplicationParts::makeServices(std::unique_ptr<TakeoverPresenting> takeover, SettingsStore& store,
                                                   AccountManaging& accounts) {
  QPointer<SettingsStore> settings(&store);
  CoordinatorServices services = standardServices(shared_->defaults, accounts, shared_->vault, [settings] {
    return settings && settings->settings().remindersEnabled;
  });
  services.takeover = std::move(takeover);
  services.menuBar = standardMenuBar(store);
  shared_->now = services.now;
  services.focus = std::make_unique<FocusFilterHandle>(shared_->focus);
  services.hotKeys = std::make_unique<GlobalShortcuts>(shared_->shortcuts);
  services.shortcuts = std::make_unique<ShortcutRunner>(
      ShortcutRunner::standardFolder(), ShortcutRunner::standardInputFolder(),
      [](const std::string& line) { SystemLog::write(line); });
  services.slack = std::make_unique<SlackStatusService>(
      shared_->defaults, shared_->slackStore, shared_->slackHTTP, SlackConfig::fromBuild(),
      [signIn = &shared_->slackSignIn](Url address) { return signIn->run(std::move(address)); },
      [](const std::string& line) { SystemLog::write(line); },
      SystemClock::now);
  services.widgetFeed = std::make_unique<WidgetFeed>(WidgetFile::url(), [] { return Theme::look(); },
                                                     [] { WidgetReload::send(QDBusConnection::sessionBus()); });
  services.deviceAccount = std::make_unique<SharedDeviceAccount>(shared_->deviceAccount);
  PhoneRelay::Presence presence;
  presence.idleSeconds = [] { return IdleTime::seconds().value_or(0); };
  presence.screenLocked = [lock = ScreenLock::forCurrentSession()] { return lock.isLocked(); };
  shared_->relay = std::make_unique<PhoneRelay>(
      shared_->deviceAccount, shared_->vault, [settings] { return settings && settings->settings().phoneRelayEnabled; },
      std::move(presence));
  services.relay = std::make_unique<SharedPhoneRelay>(*shared_->relay);
  services.settingsWindow = PendingServices::settingsWindow();
  return services;
}

void ApplicationParts::publish(AppCoordinator& coordinator) {
  shared_->host = std::make_unique<CoordinatorAutomationHost>(coordinator, shared_->now);
  shared_->bridge.setHost(shared_->host.get());
}

void ApplicationParts::exportAutomation(QObject& object, QDBusConnection bus) {
  shared_->adaptors.emplace_back(new ShortcutsAdaptor(&object, bus, shared_->bridge));
  shared_->adaptors.emplace_back(new ScriptAdaptor(&object, bus, shared_->bridge));
  shared_->adaptors.emplace_back(new FocusFilterAdaptor(&object, bus, shared_->focus));
}

void ApplicationParts::startUpdater() { AppUpdater::shared().start(); }

bool ApplicationParts::takeLink(const Url& link) { return shared_->slackSignIn.offer(link); }

}  // namespace pondrel
