#pragma once

#include "app/accounts/AccountTokenProviding.h"
#include "app/calendar/CalendarProviding.h"
#include "app/calendar/RemoteCalendarService.h"
#include "platform/system/SystemClock.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pondrel {

/// The calendar source of the connected Google and Microsoft accounts. It keeps each
/// account's calendars and the events of a window from 6 hours before to 48 hours after the
/// last sync in memory, syncs all accounts every 120 seconds, when the accounts change and
/// when asked (the application asks after the machine wakes), and answers the coordinator
/// from memory only. A failing account keeps its last good data until a later sync succeeds;
/// nothing is shown and nothing is retried early.
///
/// Accounts sync one after another; one account's calendars are read at most four at a
/// time. Main thread. The token source and the service must outlive the source.
class RemoteCalendarProvider final : public QObject, public CalendarProviding {
public:
  static constexpr std::chrono::seconds kSyncInterval{120};
  static constexpr double kWindowBeforeSeconds = 21'600;
  static constexpr double kWindowAfterSeconds = 172'800;
  static constexpr std::size_t kMaxEventRequests = 4;

  /// One account's data of its last successful sync.
  struct AccountData {
    /// In the service's order.
    std::vector<CalendarInfo> calendars;
    /// In the order in which their calendars' reads finished.
    std::vector<MeetingEvent> events;
    bool operator==(const AccountData&) const = default;
  };

  /// Starts the sync timer and the first sync (on the next turn of the event loop). `now`
  /// is the clock the window is taken from.
  RemoteCalendarProvider(AccountTokenProviding& accounts, RemoteCalendarService& service,
                         std::function<Date()> now = SystemClock::now, QObject* parent = nullptr);
  ~RemoteCalendarProvider() override;

  /// After every change of the account list: forgets the data and errors of accounts that are
  /// gone (telling `onChange` when that shrank the data), then syncs.
  void accountsChanged();
  /// Starts a sync, or, while one runs, exactly one more after it however often it is asked.
  void syncNow();

  bool isSyncing() const { return isSyncing_; }
  /// The error of each account's last sync (for a partly read account, its first calendar
  /// that could not be read); accounts whose last sync went well have none.
  const std::map<std::string, AccountError>& lastErrors() const { return lastErrors_; }

  /// True while at least one account is connected; never asks the user anything.
  bool hasAccess() const override;
  QCoro::Task<bool> requestAccess() override;
  /// Account by account in the list's order, each account's calendars by title (the user's
  /// locale, letter case ignored, equal titles in the service's order).
  std::vector<CalendarInfo> calendars() override;
  /// The remembered events that start before `to` and end after `from` (or start at or
  /// after it), by start; equal starts keep account order, then the remembered order.
  std::vector<MeetingEvent> events(Date from, Date to) override;

private:
  struct LoadResult {
    AccountData data;
    /// The first calendar error that did not end the load.
    std::optional<AccountError> firstError;
  };

  static QCoro::Task<> syncTask(QPointer<RemoteCalendarProvider> self);
  QCoro::Task<> runSync();
  QCoro::Task<AccountResult<LoadResult>> load(ConnectedAccount account, std::string token, Date from, Date to,
                                              std::optional<AccountData> previous);

  AccountTokenProviding& accounts_;
  RemoteCalendarService& service_;
  std::function<Date()> now_;
  std::map<std::string, AccountData> cache_;
  std::map<std::string, AccountError> lastErrors_;
  bool isSyncing_ = false;
  bool syncAgain_ = false;
  QTimer timer_;
  /// Stops the requests of the running sync when the source goes away.
  std::shared_ptr<RequestCancellation> running_;
};

}  // namespace pondrel
