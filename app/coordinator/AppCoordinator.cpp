#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QPointer>

#include <cassert>
#include <ctime>
#include <utility>

namespace pondrel {

namespace {

/// Every collaborator is required; a missing one is a mistake of the program that builds the
/// coordinator.
CoordinatorServices complete(CoordinatorServices services) {
  assert(services.isComplete());
  return services;
}

}  // namespace

AppCoordinator::AppCoordinator(SettingsStore& store, AccountManaging& accounts, CoordinatorServices services,
                               QObject* parent)
    : QObject(parent), store_(store), accounts_(accounts), services_(complete(std::move(services))),
      alertMemory_(services_.alertsFile(), services_.saves), waitingStore_(services_.waitingFile(), services_.saves),
      timerStore_(*services_.defaults), inbox_(std::make_unique<AttentionInbox>(services_.inboxFolder())) {
  services_.banner->largeText = [] { return false; };
  inbox_->setClock(services_.now);
}

AppCoordinator::~AppCoordinator() = default;

// ---- Start --------------------------------------------------------------------------------

void AppCoordinator::start() {
  if (started_)
    return;
  started_ = true;
  QPointer<AppCoordinator> self(this);

  store_.turnOnLaunchAtLoginByDefault(services_.installation);
  services_.banner->largeText = [self] { return self && self->settings().largeText; };
  services_.menuBar->onAction = [self](const MenuBarAction& action) {
    if (self)
      self->handle(action);
  };
  services_.menuBar->onHostChanged = [self] {
    if (self)
      self->applyDockSetting();
  };
  applyDockSetting();
  services_.hotKeys->onAction = [self](ShortcutAction action) {
    if (self)
      self->handle(action);
  };
  restoreQuickTimer();

  services_.focus->onChange = [self] {
    if (self)
      self->refresh("focus change");
  };
  services_.takeover->onScreenAppeared = [self] {
    if (self)
      self->refresh("screen appeared");
  };
  services_.screenShare->onReading = [self] {
    if (self)
      self->refresh("sharing reading");
  };
  services_.focus->loadCurrent();
  services_.deviceAccount->onChange = [self] {
    if (self)
      self->services_.settingsWindow->reloadSignIn();
    if (self)
      self->refresh("device account");
  };
  accounts_.onAccountsChange = [self] {
    if (self && self->services_.calendars.accountsChanged)
      self->services_.calendars.accountsChanged();
    if (self)
      self->services_.settingsWindow->reloadAccounts();
    if (self)
      self->refresh("accounts change");
  };
  calendarSource().onChange = [self] {
    if (self)
      self->services_.settingsWindow->refreshCalendars();
    if (self)
      self->refresh("calendar change");
  };
  // Queued: a change the refresh itself makes (clearing a pause) plans again one turn of the
  // event loop later, never inside the refresh that made it.
  connect(&store_, &SettingsStore::settingsChanged, this, &AppCoordinator::onSettingsChanged, Qt::QueuedConnection);

  services_.systemChanges->onWake = [self] {
    if (self)
      self->refresh("wake");
  };
  services_.systemChanges->onClockChange = [self] {
    if (self)
      self->refresh("clock change");
  };
  services_.systemChanges->onTimeZoneChange = [self] {
    if (self)
      self->onTimeZoneChanged();
  };
  services_.systemChanges->start();

  loadState();

  startInbox();
  safetyTimer_ = services_.scheduler->every(safetyIntervalSeconds, [self] {
    if (!self)
      return;
    self->inbox_->drain(self->now());
    if (self)
      self->saveAgainWhatFailed();
    if (self)
      self->refresh("safety timer");
  });
  // Every way of ending the run (Quit, the bus, a signal) passes here: the last chance.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppCoordinator::saveAgainWhatFailed);

  refresh("start");
  requestCalendarAccess();
}

void AppCoordinator::startInbox() {
  QPointer<AppCoordinator> self(this);
  inbox_->onMessages = [self](const std::vector<AttentionMessage>& messages) {
    if (self)
      self->receive(messages);
  };
  // Agents' questions would never arrive; the user hears why, as of a folder that does not open.
  inbox_->onRefusedFolder = [self] {
    if (self)
      self->services_.banner->show(
          BannerContent::note(L10n::text("Agents' questions cannot arrive"),
                              L10n::format("The inbox %@ is a symbolic link, which Pondrel does not follow. "
                                           "Replace it with a folder.",
                                           {self->inbox_->folder().string()})),
          std::nullopt, [](const BannerAction&) {});
  };
  inbox_->start();
}

void AppCoordinator::restoreQuickTimer() {
  std::optional<QuickTimer> stored = timerStore_.timer();
  if (!stored)
    return;
  if (stored->onLaunch(now()) == QuickTimer::LaunchDecision::drop)
    stored.reset();
  quickTimer_ = stored;
  timerStore_.setTimer(stored);
}

void AppCoordinator::loadState() {
  setAlertMemory(alertMemory_.load());
  savesAlertMemory_ = true;

  // The queue and its link ids are taken together and written back at most once: saving
  // after each would write the link ids beside an empty queue first, and a crash between the
  // two writes would lose the waiting list.
  setWaitingList(waitingStore_.load());
}

void AppCoordinator::requestCalendarAccess() {
  QCoro::connect(calendarSource().requestAccess(), this, [this](bool) {
    services_.settingsWindow->refreshCalendars();
    refresh("calendar access");
  });
}

void AppCoordinator::onSettingsChanged() {
  applyDockSetting();
  if (services_.calendars.settingsChanged)
    services_.calendars.settingsChanged();
  refresh("settings change");
}

void AppCoordinator::onTimeZoneChanged() {
  // The C library keeps the zone it read last; local times formatted anywhere in the
  // program must follow the new one too.
  ::tzset();
  calendar_.reset();
  refresh("time zone change");
}

const Calendar& AppCoordinator::calendar() {
  if (!calendar_)
    calendar_ = services_.systemCalendar();
  return *calendar_;
}

std::optional<Date> AppCoordinator::pausedUntil() const {
  std::optional<Date> until = settings().pausedUntil;
  if (until && *until > now())
    return until;
  return std::nullopt;
}

// ---- Observed state -----------------------------------------------------------------------

void AppCoordinator::setAlertMemory(AlertMemoryStore::Saved value) {
  if (value == memory_)
    return;
  memory_ = std::move(value);
  if (savesAlertMemory_)
    memoryUnsaved_ = !alertMemory_.save(memory_);
}

void AppCoordinator::setWaitingList(WaitingListStore::Saved value) {
  if (value == waiting_)
    return;
  waiting_ = std::move(value);
  if (!receivingBatch_)
    saveWaitingList();
}

void AppCoordinator::setAttention(AttentionQueue value) {
  // The same rule as setWaitingList, without copying the whole list for every message.
  if (value == waiting_.queue)
    return;
  waiting_.queue = std::move(value);
  if (!receivingBatch_)
    saveWaitingList();
}

void AppCoordinator::saveWaitingList() {
  // An inbox file goes only once what it carried is on disk; after a failed save it stays
  // to be read again by the next start.
  waitingUnsaved_ = !waitingStore_.save(waiting_);
  if (!waitingUnsaved_)
    inbox_->discardDelivered();
}

// A file that could not be saved is tried again by the safety timer and at quit, not only at
// its next change: a disk with room again takes a question that nothing else changes before
// Quit, and a dismissal made just before Quit is not shown again after the restart.
void AppCoordinator::saveAgainWhatFailed() {
  if (waitingUnsaved_)
    saveWaitingList();
  if (memoryUnsaved_)
    memoryUnsaved_ = !alertMemory_.save(memory_);
  services_.defaults->flush();
}

void AppCoordinator::markDone(const std::vector<std::string>& ids) {
  AlertMemoryStore::Saved memory = memory_;
  for (const std::string& id : ids) {
    memory.handled.insert(id);
    memory.snoozedUntil.erase(id);
  }
  setAlertMemory(std::move(memory));
}

void AppCoordinator::markHandled(const std::string& id) {
  AlertMemoryStore::Saved memory = memory_;
  memory.handled.insert(id);
  setAlertMemory(std::move(memory));
}

}  // namespace pondrel
