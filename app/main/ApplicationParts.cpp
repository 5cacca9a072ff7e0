/*
 * Builds the application's stores and coordinator services on one heap-held Shared bundle of
 * long-lived platform objects. The settings store, the account store and the standard services are
 * all built on its members. The caller makes the takeover, the settings store and the account
 * store first. It then hands them to makeServices, which adds the standard services and those from
 * PendingServices.
 */
#include "app/main/ApplicationParts.h"

#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountStore.h"
#include "app/accounts/BrowserAccountSignIn.h"
#include "app/main/PendingServices.h"
#include "app/main/StandardServices.h"
#include "app/takeover/TakeoverController.h"
#include "app/updates/AppUpdater.h"
#include "platform/AutostartLoginItem.h"
#include "platform/DesktopBrowserOpener.h"
#include "platform/LibsecretVault.h"
#include "platform/QSettingsDefaults.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace pondrel {

/// What the parts share: they must outlive the stores, sources and services built on them.
struct ApplicationParts::Shared {
  // signIn is declared after network, browser and accountSettings, so those are already built when
  // it receives them. Reordering the members would hand it unbuilt objects.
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

std::unique_ptr<TakeoverPresenting> ApplicationParts::makeTakeover() { return std::make_unique<TakeoverController>(); }

std::unique_ptr<SettingsStore> ApplicationParts::makeSettingsStore() {
  return std::make_unique<SettingsStore>(shared_->defaults, shared_->loginItem);
}

std::unique_ptr<AccountManaging> ApplicationParts::makeAccountStore() {
  return std::make_unique<AccountStore>(shared_->defaults, shared_->vault, shared_->signIn);
}

CoordinatorServices ApplicationParts::makeServices(std::unique_ptr<TakeoverPresenting> takeover, SettingsStore& store,
                                                   AccountManaging& accounts) {
  // The QPointer turns null if the store is destroyed. The reminders check then reads as off
  // instead of touching a dead store.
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
