#include "app/program/ApplicationParts.h"

#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountStore.h"
#include "app/accounts/BrowserAccountSignIn.h"
#include "app/localization/FormatContext.h"
#include "app/program/PendingServices.h"
#include "app/program/StandardServices.h"
#include "app/sound/AlertSound.h"
#include "app/takeover/TakeoverController.h"
#include "app/updates/AppUpdater.h"
#include "platform/desktop/DesktopBrowserOpener.h"
#include "platform/secrets/LibsecretVault.h"
#include "platform/session/AutostartLoginItem.h"
#include "platform/system/QSettingsDefaults.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace pondrel {

/// What the parts share: they must outlive the stores, sources and services built on them.
struct ApplicationParts::Shared {
  Shared()
      : loginItem(AutostartLoginItem::forCurrentUser()),
        accountSettings(AccountServiceSettings::fromBuild()),
        signIn(network, browser, accountSettings) {}

  QSettingsDefaults defaults;
  AutostartLoginItem loginItem;
  LibsecretVault vault;
  QNetworkAccessManager network;
  DesktopBrowserOpener browser;
  AccountServiceSettings accountSettings;
  BrowserAccountSignIn signIn;
};

ApplicationParts::ApplicationParts() : shared_(std::make_unique<Shared>()) {}

ApplicationParts::~ApplicationParts() = default;

std::unique_ptr<TakeoverPresenting> ApplicationParts::makeTakeover() {
  auto takeover = std::make_unique<TakeoverController>(FormatContext::system);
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
