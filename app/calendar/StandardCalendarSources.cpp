/*
 * Builds the application's calendar sources and wires them together. `make` first creates a
 * `Foundation` holding the network manager and the calendar services' client. It then builds the
 * remote, local-folder, link and reminders sources on top of it and gives them to one composite in
 * that order. The `Foundation` is then handed to the composite as a Qt child, and the wake watcher
 * under it starts syncs of the two downloading sources. The returned callbacks reach their sources
 * only through weak pointers, so they do nothing once a source is gone.
 */
#include "app/calendar/StandardCalendarSources.h"

#include "app/calendar/CompositeCalendarProvider.h"
#include "app/calendar/LocalCalendarProvider.h"
#include "app/calendar/LocalCalendarStore.h"
#include "app/calendar/RemindersProvider.h"
#include "app/calendar/RemoteCalendarAPI.h"
#include "app/calendar/RemoteCalendarProvider.h"
#include "app/calendar/UnsavedSubscriptionStore.h"
#include "platform/files/DataFolder.h"
#include "platform/system/SleepWatcher.h"
#include "platform/system/SystemCalendar.h"
#include "platform/system/SystemClock.h"

#include <QNetworkAccessManager>
#include <QObject>

#include <memory>

namespace pondrel::StandardCalendarSources {

namespace {

/// What the sources stand on. A child of the composite, so that it goes only after the
/// composite has let go of its members.
class Foundation final : public QObject {
public:
  // `network_` is declared before `api_`, so it is built first and `api_` can take a reference to
  // it.
  Foundation(const AccountServiceSettings& services, const std::function<Calendar()>& zone, QObject* parent)
      : QObject(parent), network_(new QNetworkAccessManager(this)), api_(*network_, services) {
    api_.setTimeZone(zone);
  }

  RemoteCalendarAPI& api() { return api_; }

private:
  // The QObject base deletes this child only after the members are destroyed, so `api_` never
  // outlives the manager it reads through.
  QNetworkAccessManager* network_;
  RemoteCalendarAPI api_;
};

}  // namespace

Settings Settings::standard() {
  Settings settings;
  settings.localRoot = LocalCalendarStore::defaultRoot();
  settings.subscriptions.unsavedFile = DataFolder::location() / UnsavedSubscriptionStore::kFileName;
  settings.services = AccountServiceSettings::fromBuild();
  settings.systemBus = QDBusConnection::systemBus();
  settings.now = SystemClock::now;
  settings.zone = SystemCalendar::current;
  return settings;
}

CalendarSources make(AccountTokenProviding& accounts, SecretVault& vault, std::function<bool()> remindersEnabled,
                     Settings settings) {
  // Made first, since the remote source reads through its client; the composite adopts it.
  auto foundation = std::make_unique<Foundation>(settings.services, settings.zone, nullptr);

  // The remote source keeps a reference into the `Foundation`. It stays valid after `release`,
  // since the object itself never moves.
  auto remote = std::make_shared<RemoteCalendarProvider>(accounts, foundation->api(), settings.now);
  auto store = std::make_shared<LocalCalendarStore>(settings.localRoot, settings.now, settings.zone);
  auto local = std::make_shared<LocalCalendarProvider>(store, settings.now);
  settings.subscriptions.timeZone = settings.zone;
  auto subscribed = std::make_shared<ICSCalendarProvider>(vault, settings.subscriptions);
  auto reminders = std::make_shared<RemindersProvider>(store, std::move(remindersEnabled), settings.now);

  auto composite = std::make_unique<CompositeCalendarProvider>(
      std::vector<std::shared_ptr<CalendarProviding>>{remote, local, subscribed, reminders});
  // Between `release` and `setParent` nothing owns the `Foundation`, so no step may return or
  // throw between them.
  Foundation* adopted = foundation.release();
  adopted->setParent(composite.get());

  // logind's wake; without a system bus the timers alone bring the next syncs.
  auto* sleep = new SleepWatcher(settings.systemBus, adopted);
  QObject::connect(sleep, &SleepWatcher::woke, remote.get(), &RemoteCalendarProvider::syncNow);
  QObject::connect(sleep, &SleepWatcher::woke, subscribed.get(), &ICSCalendarProvider::syncNow);
  sleep->start();

  CalendarSources sources;
  // The store is shared by the local and reminders sources. Once both are gone, the callback
  // answers an empty `UnreadableCalendars` instead of reaching a freed store.
  sources.unreadable = [weakStore = std::weak_ptr<LocalCalendarStore>(store)] {
    auto held = weakStore.lock();
    return held ? held->unreadable() : UnreadableCalendars();
  };
  sources.composite = std::move(composite);
  sources.links = subscribed;
  std::weak_ptr<RemoteCalendarProvider> weakRemote = remote;
  sources.accountsChanged = [weakRemote] {
    if (auto source = weakRemote.lock())
      source->accountsChanged();
  };
  std::weak_ptr<RemindersProvider> weakReminders = reminders;
  sources.settingsChanged = [weakReminders] {
    if (auto source = weakReminders.lock())
      source->settingChanged();
  };
  // False both when the reminders source is gone and when it could not complete the event.
  sources.completeReminder = [weakReminders](const std::string& eventID) {
    auto source = weakReminders.lock();
    return source && source->complete(eventID);
  };
  return sources;
}

}  // namespace pondrel::StandardCalendarSources
