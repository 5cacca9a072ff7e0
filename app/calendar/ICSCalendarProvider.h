#pragma once

#include "app/calendar/CalendarProviding.h"
#include "app/calendar/ICSFeedDownload.h"
#include "app/calendar/ICSResult.h"
#include "app/calendar/ICSSubscription.h"
#include "app/calendar/UnsavedSubscriptionStore.h"
#include "core/base/Calendar.h"
#include "core/ics/ICSFeed.h"
#include "platform/system/SystemCalendar.h"

#include <QObject>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

class SecretVault;

/// The calendar source of subscribed iCalendar links. It keeps the list of subscriptions in
/// the keyring, reads it at its first sync (never while it is made, and without holding up
/// any other source), downloads every feed then, every 15 minutes and after the machine wakes,
/// keeps the last good text of each feed when a download fails (and records why it failed),
/// and answers windows of events from those texts. A feed is read once per text and time
/// zone, and each read feed is expanded once per window of whole hours.
///
/// A list the keyring could not read, or could read only in part, is never written over:
/// additions and removals made meanwhile are merged into it once it reads whole, and the links
/// that did read are served meanwhile. A change the keyring did not keep stays in the list, its
/// new links marked as not saved, and is offered to the keyring again at the next sync and at
/// `saveNow`; until the keyring has kept it, it also waits in a private file, so that a
/// restart meanwhile loses nothing. Main thread only.
class ICSCalendarProvider : public QObject, public CalendarProviding {
public:
  /// The colours new subscriptions take in turn.
  static constexpr std::array<std::string_view, 8> palette = {"#E8590C", "#1C7ED6", "#2F9E44", "#AE3EC9",
                                                              "#F08C00", "#0CA678", "#D6336C", "#4263EB"};
  static constexpr std::chrono::seconds kSyncInterval{900};

  struct Options {
    ICSFeedDownload::Settings download;
    /// The zone of times written without one; asked at every request for events.
    std::function<Calendar()> timeZone = SystemCalendar::current;
    std::chrono::milliseconds syncInterval = kSyncInterval;
    /// Where changes the keyring has not kept wait across restarts (see
    /// `UnsavedSubscriptionStore`); empty keeps them in memory only.
    std::filesystem::path unsavedFile;
    /// Hears the outcome of every write of that file; may be none.
    SaveReporting* saves = nullptr;
  };

  /// What the source has done, for tests.
  struct Statistics {
    /// Feed texts read into records.
    std::size_t reads = 0;
    /// Read feeds expanded into a window's events.
    std::size_t expansions = 0;
    /// Syncs started.
    std::size_t syncs = 0;
  };

  /// Takes up the changes that waited for the keyring when the program last ended, and starts
  /// the first sync, which reads the list from the keyring; syncs again every `syncInterval`
  /// and after the machine wakes.
  explicit ICSCalendarProvider(SecretVault& vault, QObject* parent = nullptr);
  ICSCalendarProvider(SecretVault& vault, Options options, QObject* parent = nullptr);
  /// For pictures of the settings: lists the given subscriptions, reads no keyring, never
  /// downloads and has no events.
  explicit ICSCalendarProvider(std::vector<ICSSubscription> preview, QObject* parent = nullptr);
  ~ICSCalendarProvider() override;

  /// The download address of a pasted link: "webcal://", "webcals://" or "https://" (in any
  /// letter case, blanks around it ignored) becomes "https://" with the rest kept as
  /// written. Anything else is `badLink`.
  static ICSResult<Url> normalize(std::string_view link);
  /// The feed's text; see `ICSFeedDownload::download`.
  static QCoro::Task<ICSResult<std::string>> download(Url address, ICSFeedDownload::Settings settings = {},
                                                      QPointer<QObject> context = {});
  /// A new subscription to `address`, titled by the feed's own name, else the address's
  /// host, else "Calendar", coloured by how many subscriptions there were before it.
  static ICSSubscription makeSubscription(const Url& address, const std::optional<std::string>& feedName,
                                          std::size_t countBefore);

  /// Called after the list or its problem texts changed.
  std::function<void()> onSubscriptionsChange;

  /// In the order they were added.
  const std::vector<ICSSubscription>& subscriptions() const { return subscriptions_; }
  /// The problem text of each subscription whose last download failed, by id.
  const std::map<std::string, std::string>& lastErrors() const { return lastErrors_; }
  /// The subscriptions added since the keyring last kept the list, by id.
  const std::set<std::string>& unsaved() const { return unsaved_; }
  /// How the keyring last failed the list, if its last read or save failed. `damaged`: the
  /// stored list did not read whole, so it is left as it is.
  enum class KeyringProblem { none, notRead, damaged, notSaved };
  KeyringProblem keyringProblem() const { return keyringProblem_; }
  /// Reads the stored list when that has not worked yet, and saves a list the keyring has not
  /// kept; returns at once.
  void saveNow();

  /// Downloads every feed now, or once more after the sync that is running.
  void syncNow();
  bool isSyncing() const { return isSyncing_; }
  /// Subscribes to a pasted link, or gives the subscription that already has its address.
  /// The feed is downloaded first; nothing is stored when that fails.
  QCoro::Task<ICSResult<ICSSubscription>> add(std::string link);
  /// Ends a subscription; an unknown id changes nothing.
  void remove(const std::string& id);

  bool hasAccess() const override;
  QCoro::Task<bool> requestAccess() override;
  std::vector<CalendarInfo> calendars() override;
  /// The events that touch [from, to), by start and then id.
  std::vector<MeetingEvent> events(Date from, Date to) override;

  const Statistics& statistics() const { return statistics_; }

private:
  /// One window of one feed's events, and the zone it was expanded in.
  struct Cached {
    std::int64_t fromHour = 0;
    std::int64_t toHour = 0;
    std::string zone;
    std::vector<MeetingEvent> events;
  };
  /// The last good text of one feed, its records as read in one zone, and one window.
  struct Feed {
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const ICSFeed> records;
    std::string recordsZone;
    std::optional<Cached> window;
  };

  /// How far the stored list could be read.
  enum class StoreRead { whole, partly, failed };

  QCoro::Task<> runSync();
  QCoro::Task<> syncLoop();
  CalendarInfo info(const ICSSubscription& subscription) const;
  const std::vector<MeetingEvent>& windowEvents(Feed& feed, const ICSSubscription& subscription, std::int64_t fromHour,
                                                std::int64_t toHour, const Calendar& zone);
  bool hasSubscription(const std::string& id) const;
  /// Brings the keyring and the list in memory together: reads the stored list when it has
  /// not been read, then, when `save`, writes the list when it changed since it was last kept.
  QCoro::Task<> persist(bool save = true);
  /// `saveNow` for an addition or removal, which tells of its changes itself when it ends.
  void saveForChange();
  QCoro::Task<StoreRead> reconcileStore();
  void mergeStored(std::vector<ICSSubscription> stored, bool whole);
  void restoreUnsaved();
  /// Writes the changes the keyring has not kept into the unsaved file, or removes it when
  /// there are none.
  void keepUnsaved();
  void setKeyringProblem(KeyringProblem problem);
  void notify(const std::function<void()>& callback) const;

  SecretVault* vault_ = nullptr;
  Options options_;
  std::vector<ICSSubscription> subscriptions_;
  std::map<std::string, std::string> lastErrors_;
  std::map<std::string, Feed> feeds_;
  std::map<std::string, std::string> feedNames_;
  bool isSyncing_ = false;
  bool syncAgain_ = false;
  /// The keyring has not been read whole yet: the stored list is not written over until it
  /// can be.
  bool storeUnread_ = false;
  /// Ids removed since the keyring last kept the list; they stay removed from what it holds.
  std::set<std::string> removedUnsaved_;
  /// What the unsaved file holds.
  UnsavedSubscriptionStore::Changes keptUnsaved_;
  /// The list changed since the keyring last kept it.
  bool dirty_ = false;
  bool persisting_ = false;
  /// An addition or removal is under way and tells of its own changes when it ends.
  bool changing_ = false;
  /// The running sync is bringing the keyring up to date before its downloads.
  bool inSyncPersist_ = false;
  bool persistAgain_ = false;
  std::set<std::string> unsaved_;
  KeyringProblem keyringProblem_ = KeyringProblem::none;
  Statistics statistics_;
};

}  // namespace pondrel
