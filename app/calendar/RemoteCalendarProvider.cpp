/*
 * Keeps the calendars and events of a window around now for each connected account, refreshed by a
 * timer and on demand. syncNow() coalesces requests and starts runSync() from the event loop.
 * runSync() walks the accounts one after another and gets each one a token; load() then reads the
 * calendar list and the events of every calendar. The event reads go through a shared EventLoad
 * that keeps at most kMaxEventRequests reads running. The fresh data replaces cache_, an account
 * whose read failed keeps its previous data, and onChange fires when anything differs.
 */
#include "app/calendar/RemoteCalendarProvider.h"

#include "platform/tasks/SharedOutcome.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <exception>
#include <set>

namespace pondrel {

namespace {

using EventsResult = AccountResult<std::vector<MeetingEvent>>;

// One account's event reads: which calendars are left, how many run, what came back.
struct EventLoad {
  // service, kind, token, the window, calendars, previous and cancel are set once by load() before
  // the first read starts. The counters below change only in startMore and calendarFinished.
  RemoteCalendarService* service = nullptr;
  AccountKind kind = AccountKind::google;
  std::string token;
  Date from;
  Date to;
  std::vector<CalendarInfo> calendars;
  std::optional<RemoteCalendarProvider::AccountData> previous;
  RemoteCalendarService::Cancellation cancel;

  // started indexes the next calendar to read, and running counts reads not yet reported. The load
  // is done when running is 0 and either every calendar has started or a fatal error came.
  std::size_t started = 0;
  std::size_t running = 0;
  std::vector<MeetingEvent> events;
  std::optional<AccountError> firstError;
  /// A lost connection or a refused sign-in: the whole load fails with it.
  std::optional<AccountError> fatal;
  // Set once by settle(); load() waits on it.
  std::shared_ptr<SharedOutcome<bool>> finished = SharedOutcome<bool>::make();
};

// A network failure or an expired sign-in ends the whole account's load; any other error costs
// only the one calendar.
bool endsTheLoad(const AccountError& error) {
  return error.kind() == AccountError::Kind::network || error.kind() == AccountError::Kind::signInExpired;
}

void startMore(const std::shared_ptr<EventLoad>& load);

void settle(const std::shared_ptr<EventLoad>& load) {
  // With no calendars at all, the first settle() call in load() finishes the load at once.
  if (load->running == 0 && (load->fatal || load->started == load->calendars.size()))
    load->finished->set(true);
}

void calendarFinished(const std::shared_ptr<EventLoad>& load, const CalendarInfo& calendar, EventsResult outcome) {
  --load->running;
  if (!load->fatal) {
    // After a fatal error, later outcomes are dropped, successful ones included.
    if (outcome) {
      std::copy(outcome.value().begin(), outcome.value().end(), std::back_inserter(load->events));
    } else if (endsTheLoad(outcome.error())) {
      load->fatal = outcome.error();
      // The reads still running end at once; the load finishes when the last one has.
      load->cancel->cancel();
    } else {
      // An unreadable calendar keeps what it showed before.
      if (load->previous)
        std::copy_if(load->previous->events.begin(), load->previous->events.end(), std::back_inserter(load->events),
                     [&](const MeetingEvent& event) { return event.calendarID == calendar.id; });
      if (!load->firstError)
        load->firstError = outcome.error();
    }
  }
  // A freed slot goes to the next calendar; settle then finishes the load once nothing is running.
  startMore(load);
  settle(load);
}

QCoro::Task<> readCalendar(std::shared_ptr<EventLoad> load, CalendarInfo calendar) {
  RemoteCalendarService& service = *load->service;
  // The account kind picks the service call; any kind other than microsoft reads through Google.
  QCoro::Task<EventsResult> read =
      load->kind == AccountKind::microsoft
          ? service.microsoftEvents(load->token, calendar, load->from, load->to, load->cancel)
          : service.googleEvents(load->token, calendar, load->from, load->to, load->cancel);
  EventsResult outcome;
  try {
    outcome = co_await read;
  } catch (const std::exception& failure) {
    // Not one of the service's own failures: counted as a lost connection.
    outcome = AccountError::network(failure.what());
  }
  calendarFinished(load, calendar, std::move(outcome));
}

// Keeps at most four reads running, starting calendars in list order.
void startMore(const std::shared_ptr<EventLoad>& load) {
  // No new reads start once a fatal error has come. The counters move before each read starts, so
  // the decrement in calendarFinished always has a matching increment.
  while (!load->fatal && load->running < RemoteCalendarProvider::kMaxEventRequests &&
         load->started < load->calendars.size()) {
    const CalendarInfo& calendar = load->calendars[load->started];
    ++load->started;
    ++load->running;
    // Runs on by itself and reports through calendarFinished.
    readCalendar(load, calendar);
  }
}

// The sort is stable, so calendars whose titles the collator finds equal keep the service's order.
std::vector<CalendarInfo> sortedByTitle(std::vector<CalendarInfo> calendars, const QCollator& collator) {
  std::stable_sort(calendars.begin(), calendars.end(), [&](const CalendarInfo& a, const CalendarInfo& b) {
    return collator.compare(QString::fromStdString(a.title), QString::fromStdString(b.title)) < 0;
  });
  return calendars;
}

}  // namespace

RemoteCalendarProvider::RemoteCalendarProvider(AccountTokenProviding& accounts, RemoteCalendarService& service,
                                               std::function<Date()> now, QObject* parent)
    : QObject(parent), accounts_(accounts), service_(service), now_(std::move(now)) {
  // The timer syncs again every kSyncInterval; the constructor also asks for a first sync, which
  // starts from the event loop.
  timer_.setInterval(kSyncInterval);
  QObject::connect(&timer_, &QTimer::timeout, this, &RemoteCalendarProvider::syncNow);
  timer_.start();
  syncNow();
}

RemoteCalendarProvider::~RemoteCalendarProvider() {
  // Cancels the reads of the account being loaded; after each await, the sync coroutines check
  // their QPointer before touching the provider.
  if (running_)
    running_->cancel();
}

// Access means at least one connected account; requestAccess only reports this and asks for
// nothing.
bool RemoteCalendarProvider::hasAccess() const { return !accounts_.accounts().empty(); }

QCoro::Task<bool> RemoteCalendarProvider::requestAccess() { co_return hasAccess(); }

std::vector<CalendarInfo> RemoteCalendarProvider::calendars() {
  // Calendars are ordered case-insensitively by the locale within each account; the accounts keep
  // the order the token provider lists them in.
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<CalendarInfo> result;
  for (const ConnectedAccount& account : accounts_.accounts()) {
    auto cached = cache_.find(account.id);
    if (cached == cache_.end())
      continue;
    auto sorted = sortedByTitle(cached->second.calendars, collator);
    result.insert(result.end(), sorted.begin(), sorted.end());
  }
  return result;
}

std::vector<MeetingEvent> RemoteCalendarProvider::events(Date from, Date to) {
  std::vector<MeetingEvent> result;
  for (const ConnectedAccount& account : accounts_.accounts()) {
    auto cached = cache_.find(account.id);
    if (cached == cache_.end())
      continue;
    // A zero-length event at the window's start counts; one that ends there does not.
    std::copy_if(
        cached->second.events.begin(), cached->second.events.end(), std::back_inserter(result),
        [&](const MeetingEvent& event) { return event.start < to && (event.end > from || event.start >= from); });
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const MeetingEvent& a, const MeetingEvent& b) { return a.start < b.start; });
  return result;
}

void RemoteCalendarProvider::accountsChanged() {
  std::set<std::string> ids;
  for (const ConnectedAccount& account : accounts_.accounts())
    ids.insert(account.id);
  // onChange fires only when cached data was dropped, and then a sync is asked for either way.
  const std::size_t before = cache_.size();
  std::erase_if(cache_, [&](const auto& entry) { return !ids.contains(entry.first); });
  std::erase_if(lastErrors_, [&](const auto& entry) { return !ids.contains(entry.first); });
  if (cache_.size() != before && onChange)
    onChange();
  syncNow();
}

void RemoteCalendarProvider::syncNow() {
  // Requests made during a sync are remembered as one: however many come, syncTask starts a single
  // further sync when the running one ends.
  if (isSyncing_) {
    syncAgain_ = true;
    return;
  }
  isSyncing_ = true;
  // Starts from the event loop, so that whoever asked finishes first.
  QTimer::singleShot(0, this, [this] { syncTask(this); });
}

QCoro::Task<> RemoteCalendarProvider::syncTask(QPointer<RemoteCalendarProvider> self) {
  // The provider may be gone by the time the event loop runs this, and again after any await.
  if (!self)
    co_return;
  try {
    co_await self->runSync();
  } catch (const std::exception&) {
    // A sync that broke off keeps the data of the last one; the next sync starts afresh.
  }
  if (!self)
    co_return;
  self->isSyncing_ = false;
  if (std::exchange(self->syncAgain_, false))
    self->syncNow();
}

QCoro::Task<> RemoteCalendarProvider::runSync() {
  QPointer<RemoteCalendarProvider> self(this);
  // The accounts are copied up front, because the list may change while tokens and reads are
  // awaited.
  const std::vector<ConnectedAccount> accounts = accounts_.accounts();
  const Date now = now_();
  const Date from = now - kWindowBeforeSeconds;
  const Date to = now + kWindowAfterSeconds;
  std::map<std::string, AccountData> fresh;
  std::map<std::string, AccountError> errors;

  for (const ConnectedAccount& account : accounts) {
    std::optional<AccountData> previous;
    if (auto cached = cache_.find(account.id); cached != cache_.end())
      previous = cached->second;

    AccountResult<std::string> token = co_await accounts_.accessToken(account);
    if (!self)
      co_return;
    std::optional<AccountError> failure;
    if (token) {
      // Accounts are read one after another; only the calendars of one account are read
      // concurrently.
      AccountResult<LoadResult> loaded = co_await load(account, token.value(), from, to, previous);
      if (!self)
        co_return;
      if (loaded) {
        fresh[account.id] = loaded.value().data;
        // A partly failed load still replaces the account's data, and its first calendar error is
        // kept for that account.
        if (loaded.value().firstError)
          errors.insert_or_assign(account.id, *loaded.value().firstError);
        continue;
      }
      failure = loaded.error();
    } else {
      failure = token.error();
    }
    // A failed token or a fatal load keeps the account's previous data and records the error.
    errors.insert_or_assign(account.id, *failure);
    if (previous)
      fresh[account.id] = std::move(*previous);
  }

  // Accounts removed while the sync ran are not brought back.
  std::set<std::string> current;
  for (const ConnectedAccount& account : accounts_.accounts())
    current.insert(account.id);
  std::erase_if(fresh, [&](const auto& entry) { return !current.contains(entry.first); });
  std::erase_if(errors, [&](const auto& entry) { return !current.contains(entry.first); });

  // Compared before the move, so onChange fires only for a real difference; lastErrors_ is
  // replaced either way.
  const bool changed = fresh != cache_;
  cache_ = std::move(fresh);
  lastErrors_ = std::move(errors);
  if (changed && onChange)
    onChange();
}

QCoro::Task<AccountResult<RemoteCalendarProvider::LoadResult>> RemoteCalendarProvider::load(
    ConnectedAccount account, std::string token, Date from, Date to, std::optional<AccountData> previous) {
  // running_ always holds the newest load's cancellation, which the destructor uses.
  auto cancel = std::make_shared<RequestCancellation>();
  running_ = cancel;
  RemoteCalendarService& service = service_;

  QCoro::Task<AccountResult<std::vector<CalendarInfo>>> read = account.kind == AccountKind::microsoft
                                                                   ? service.microsoftCalendars(token, account, cancel)
                                                                   : service.googleCalendars(token, account, cancel);
  AccountResult<std::vector<CalendarInfo>> calendars;
  try {
    calendars = co_await read;
  } catch (const std::exception& failure) {
    calendars = AccountError::network(failure.what());
  }
  // A failed calendar list fails the account, and no events are read.
  if (!calendars)
    co_return calendars.error();

  auto load = std::make_shared<EventLoad>();
  load->service = &service;
  load->kind = account.kind;
  load->token = std::move(token);
  load->from = from;
  load->to = to;
  load->calendars = calendars.value();
  load->previous = std::move(previous);
  load->cancel = cancel;
  startMore(load);
  settle(load);
  co_await load->finished->wait();

  // A fatal error drops the events gathered so far, and runSync then keeps the account's previous
  // data.
  if (load->fatal) {
    AccountError fatal = *load->fatal;
    co_return fatal;
  }
  // The result holds the calendar list just read, and events only for those calendars, so a
  // calendar removed at the service also loses its events.
  co_return LoadResult{AccountData{calendars.value(), std::move(load->events)}, load->firstError};
}

}  // namespace pondrel
