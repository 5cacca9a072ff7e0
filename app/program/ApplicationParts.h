#pragma once

#include "app/calendar/CalendarProviding.h"
#include "app/calendar/CalendarSources.h"
#include "app/links/MeetingLinkLaunching.h"
#include "app/program/AppDelegate.h"
#include "app/settings/SettingsTab.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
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
  /// The four tabs the settings window gets from outside its area.
  std::function<QWidget*(SettingsTab)> tabFactory(SettingsStore& store, CalendarProviding& calendars,
                                                  std::function<UnreadableCalendars()> unreadable,
                                                  MeetingLinkLaunching& links);

  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace pondrel
