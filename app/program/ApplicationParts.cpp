#include "app/program/ApplicationParts.h"

#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountStore.h"
#include "app/accounts/BrowserAccountSignIn.h"
#include "app/program/PendingServices.h"
#include "app/program/StandardServices.h"
#include "app/slack/KeychainSlackStore.h"
#include "app/slack/NetworkSlackHTTP.h"
#include "app/slack/SlackBrowserSignIn.h"
#include "app/slack/SlackStatusService.h"
#include "app/sound/AlertSound.h"
#include "app/takeover/TakeoverController.h"
#include "app/updates/AppUpdater.h"
#include "platform/desktop/DesktopBrowserOpener.h"
#include "platform/secrets/LibsecretVault.h"
#include "platform/session/AutostartLoginItem.h"
#include "core/base/Text.h"
#include "platform/system/QSettingsDefaults.h"
#include "platform/system/SystemClock.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <syslog.h>

namespace pondrel {

namespace {

// One line to the system log, as literal text: never a format, no control characters.
void systemLog(const std::string& line) { syslog(LOG_WARNING, "%s", text::escapedControls(line).c_str()); }

}  // namespace

/// What the parts share: they must outlive the stores, sources and services built on them.
struct ApplicationParts::Shared {
  Shared()
      : loginItem(AutostartLoginItem::forCurrentUser()),
        accountSettings(AccountServiceSettings::fromBuild()),
        signIn(network, browser, accountSettings), slackStore(vault), slackHTTP(network), slackSignIn(browser) {}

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
};

ApplicationParts::ApplicationParts() : shared_(std::make_unique<Shared>()) {}

ApplicationParts::~ApplicationParts() = default;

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
  services.focus = PendingServices::focus();
  services.hotKeys = PendingServices::hotKeys();
  services.shortcuts = PendingServices::shortcuts();
  services.slack = std::make_unique<SlackStatusService>(
      shared_->defaults, shared_->slackStore, shared_->slackHTTP, SlackConfig::fromBuild(),
      [signIn = &shared_->slackSignIn](Url address) { return signIn->run(std::move(address)); }, systemLog,
      SystemClock::now);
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

bool ApplicationParts::takeLink(const Url& link) { return shared_->slackSignIn.offer(link); }

}  // namespace pondrel
