#pragma once

#include "app/program/AppDelegate.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

namespace pondrel {

/// The application's own parts for `AppDelegate`: the user's defaults and keyring, the
/// network for signing in, the full-screen takeover, the tray item, and the production
/// services of `standardServices` with the calendar sources over the connected accounts. It owns what those
/// parts share and lives as long as the delegate.
class ApplicationParts final : public LaunchParts {
public:
  ApplicationParts();
  ~ApplicationParts() override;

  ApplicationParts(const ApplicationParts&) = delete;
  ApplicationParts& operator=(const ApplicationParts&) = delete;

  std::unique_ptr<TakeoverPresenting> makeTakeover() override;
  std::unique_ptr<SettingsStore> makeSettingsStore() override;
  std::unique_ptr<AccountManaging> makeAccountStore() override;
  CoordinatorServices makeServices(std::unique_ptr<TakeoverPresenting> takeover, SettingsStore& store,
                                   AccountManaging& accounts) override;
  /// Binds the automation entry points (Shortcuts actions, script commands) to the started
  /// coordinator.
  void publish(AppCoordinator& coordinator) override;
  void startUpdater() override;
  /// The Slack sign-in's callback, while that sign-in waits for it.
  bool takeLink(const Url& link) override;

  /// Adds the automation interfaces (com.pondrel.Pondrel.Shortcuts1, .Script1 and
  /// .FocusFilter1) to the application's exported D-Bus object. Until `publish` they answer
  /// that Pondrel has not started; the Focus filter works from the start.
  void exportAutomation(QObject& object, QDBusConnection bus);

private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace pondrel
