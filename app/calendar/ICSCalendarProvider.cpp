/*
 * Serves subscribed calendar links. Each link's feed is downloaded on a repeating timer and on
 * demand, its text is parsed once per time zone, and the result is expanded once per hour-aligned
 * window, so repeated event queries reuse cached lists. The list of links lives in the keyring
 * through ICSSubscriptionStore, and adds and removes the keyring has not confirmed are also
 * written to a local file so they survive a restart. The stored list is read and merged before
 * anything is written over it, and a store that was read only in part is never overwritten. A
 * provider built from a preview list has no vault, so it never syncs or saves.
 */
#include "app/calendar/ICSCalendarProvider.h"

#include "app/calendar/ICSSubscriptionStore.h"
#include "app/localization/L10n.h"
#include "core/ics/ICSEvents.h"
#include "core/remote/CalendarLinkAddress.h"
#include "platform/secrets/SecretVault.h"
#include "platform/system/SystemCalendar.h"
#include "platform/system/SystemLog.h"

#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

// Instants further than this from 1970 (about 300,000 years) give no window.
constexpr double kLargestWindowSeconds = 1e13;

std::string newSubscriptionID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

bool sameAddress(const ICSSubscription& subscription, const Url& address) { return subscription.url == address; }

}  // namespace

ICSCalendarProvider::ICSCalendarProvider(SecretVault& vault, QObject* parent)
    : ICSCalendarProvider(vault, Options(), parent) {}

// Unconfirmed links are restored before the first sync so their feeds download with the rest; the
// timer, owned by this object, then repeats the sync every syncInterval.
ICSCalendarProvider::ICSCalendarProvider(SecretVault& vault, Options options, QObject* parent)
    : QObject(parent), vault_(&vault), options_(std::move(options)), storeUnread_(true) {
  restoreUnsaved();
  auto* timer = new QTimer(this);
  timer->setInterval(options_.syncInterval);
  connect(timer, &QTimer::timeout, this, &ICSCalendarProvider::syncNow);
  timer->start();
  syncNow();
}

// Without a vault, syncNow, saveNow and persist return at once, so the given list is never
// downloaded or stored.
ICSCalendarProvider::ICSCalendarProvider(std::vector<ICSSubscription> preview, QObject* parent)
    : QObject(parent), subscriptions_(std::move(preview)) {}

ICSCalendarProvider::~ICSCalendarProvider() = default;

ICSResult<Url> ICSCalendarProvider::normalize(std::string_view link) {
  if (std::optional<Url> address = CalendarLinkAddress::normalize(link))
    return *address;
  return ICSSubscriptionError::badLink();
}

QCoro::Task<ICSResult<std::string>> ICSCalendarProvider::download(Url address, ICSFeedDownload::Settings settings,
                                                                  QPointer<QObject> context) {
  return ICSFeedDownload::download(std::move(address), std::move(settings), std::move(context));
}

// The title prefers the feed's own calendar name, then the link's host, then the localized word.
// The color cycles through the palette by how many links came before, so with eight colors the
// tenth link (countBefore 9) takes the second.
ICSSubscription ICSCalendarProvider::makeSubscription(const Url& address, const std::optional<std::string>& feedName,
                                                      std::size_t countBefore) {
  std::string title;
  if (feedName)
    title = *feedName;
  else if (!address.host().empty())
    title = std::string(address.host());
  else
    title = L10n::text("Calendar");
  return ICSSubscription{newSubscriptionID(), address, std::move(title),
                         std::string(palette[countBefore % palette.size()])};
}

// Only one sync runs at a time: a request during a run sets syncAgain_, and however many requests
// arrive, syncLoop starts just one more sync when the run ends.
void ICSCalendarProvider::syncNow() {
  if (!vault_)
    return;
  if (isSyncing_) {
    syncAgain_ = true;
    return;
  }
  isSyncing_ = true;
  syncLoop();
}

QCoro::Task<> ICSCalendarProvider::syncLoop() {
  QPointer<ICSCalendarProvider> self(this);
  co_await runSync();
  if (!self)
    co_return;
  isSyncing_ = false;
  if (syncAgain_) {
    syncAgain_ = false;
    syncNow();
  }
}

QCoro::Task<> ICSCalendarProvider::runSync() {
  QPointer<ICSCalendarProvider> self(this);
  // The first round only reads and merges the keyring's list, because persist(false) never writes.
  // inSyncPersist_ tells mergeStored that this sync will itself download whatever that read
  // brings.
  inSyncPersist_ = true;
  co_await persist(false);
  if (!self)
    co_return;
  inSyncPersist_ = false;
  // Offered to the keyring beside the downloads, which a prompt nobody answers must not hold
  // up.
  if (dirty_ && !storeUnread_)
    saveNow();
  if (subscriptions_.empty())
    co_return;
  ++statistics_.syncs;
  std::map<std::string, std::string> problems;
  bool changed = false;
  // A copy, so adds and removes made during the downloads, which run one after another, cannot
  // disturb the loop.
  const std::vector<ICSSubscription> list = subscriptions_;
  for (const ICSSubscription& subscription : list) {
    ICSResult<std::string> text = co_await download(subscription.url, options_.download, this);
    if (!self)
      co_return;
    if (!text) {
      // A failed download keeps the feed's previous text and events; only the message is recorded.
      problems[subscription.id] = text.error().message();
      continue;
    }
    // Removed while its download ran.
    if (!hasSubscription(subscription.id))
      continue;
    Feed& feed = feeds_[subscription.id];
    // Identical text keeps the parsed records and window caches; new text drops both, so the next
    // events call reparses.
    if (!feed.text || *feed.text != text.value()) {
      feed = Feed{std::make_shared<const std::string>(std::move(text).value()), nullptr, {}, std::nullopt};
      changed = true;
    }
    // A feed that lost its name keeps the one it had.
    if (auto name = ics::calendarName(*feed.text)) {
      auto known = feedNames_.find(subscription.id);
      if (known == feedNames_.end() || known->second != *name) {
        feedNames_[subscription.id] = std::move(*name);
        // The cached events carry the calendar's name.
        feed.window.reset();
        changed = true;
      }
    }
  }

  // Errors of links removed meanwhile are dropped before comparing, so onSubscriptionsChange fires
  // only when the remaining errors differ.
  std::erase_if(problems, [this](const auto& entry) { return !hasSubscription(entry.first); });
  bool problemsChanged = problems != lastErrors_;
  lastErrors_ = std::move(problems);
  if (changed)
    notify(onChange);
  if (problemsChanged)
    notify(onSubscriptionsChange);
}

// A link already subscribed under the same normalized address returns that subscription without
// downloading; a new link is kept only once its feed has downloaded.
QCoro::Task<ICSResult<ICSSubscription>> ICSCalendarProvider::add(std::string link) {
  ICSResult<Url> address = normalize(link);
  if (!address)
    co_return address.error();
  auto existing = [&]() -> const ICSSubscription* {
    auto found = std::find_if(subscriptions_.begin(), subscriptions_.end(), [&](const ICSSubscription& subscription) {
      return sameAddress(subscription, address.value());
    });
    return found == subscriptions_.end() ? nullptr : &*found;
  };
  if (const ICSSubscription* known = existing())
    co_return *known;

  QPointer<ICSCalendarProvider> self(this);
  ICSResult<std::string> text = co_await download(address.value(), options_.download, this);
  // A provider destroyed during the download reports the link as unreachable.
  if (!self)
    co_return ICSSubscriptionError::unreachable();
  if (!text)
    co_return text.error();
  // Another add of the same address may have finished while this one downloaded.
  if (const ICSSubscription* known = existing())
    co_return *known;

  std::optional<std::string> name = ics::calendarName(text.value());
  ICSSubscription subscription = makeSubscription(address.value(), name, subscriptions_.size());
  subscriptions_.push_back(subscription);
  // unsaved_ marks the link until a save that includes it succeeds, and persist clears the mark
  // then.
  unsaved_.insert(subscription.id);
  dirty_ = true;
  // On disk before the keyring is asked, which may take a minute or never answer.
  keepUnsaved();
  // The link shows at once, marked as not saved until the keyring has kept it; a keyring that
  // answers at once is told below with the rest.
  saveForChange();
  // The downloaded text becomes the feed at once, so events include the new link without waiting
  // for a sync.
  feeds_[subscription.id] =
      Feed{std::make_shared<const std::string>(std::move(text).value()), nullptr, {}, std::nullopt};
  if (name)
    feedNames_[subscription.id] = std::move(*name);
  lastErrors_.erase(subscription.id);
  notify(onSubscriptionsChange);
  notify(onChange);
  co_return subscription;
}

void ICSCalendarProvider::remove(const std::string& id) {
  // An unknown ID changes nothing and notifies no one.
  if (!hasSubscription(id))
    return;
  std::erase_if(subscriptions_, [&](const ICSSubscription& subscription) { return subscription.id == id; });
  // Also when it was never saved: a save of it may be on its way.
  removedUnsaved_.insert(id);
  unsaved_.erase(id);
  dirty_ = true;
  keepUnsaved();
  saveForChange();
  feeds_.erase(id);
  feedNames_.erase(id);
  lastErrors_.erase(id);
  notify(onSubscriptionsChange);
  notify(onChange);
}

bool ICSCalendarProvider::hasAccess() const { return !subscriptions_.empty(); }

QCoro::Task<bool> ICSCalendarProvider::requestAccess() { co_return hasAccess(); }

std::vector<CalendarInfo> ICSCalendarProvider::calendars() {
  std::vector<CalendarInfo> result;
  result.reserve(subscriptions_.size());
  for (const ICSSubscription& subscription : subscriptions_)
    result.push_back(info(subscription));
  return result;
}

std::vector<MeetingEvent> ICSCalendarProvider::events(Date from, Date to) {
  std::vector<MeetingEvent> result;
  double fromUnix = from.toUnix();
  double toUnix = to.toUnix();
  // An empty, reversed or NaN range, or one beyond the limit, returns no events.
  if (!(fromUnix < toUnix) || std::fabs(fromUnix) > kLargestWindowSeconds || std::fabs(toUnix) > kLargestWindowSeconds)
    return result;
  // The range is widened to whole hours counted from 1970, so nearby queries share one expansion:
  // 10:20 to 11:05 becomes the window 10:00 to 12:00, which stays cached until the hours or the
  // zone change.
  auto fromHour = static_cast<std::int64_t>(std::floor(fromUnix / 3600));
  auto toHour = static_cast<std::int64_t>(std::ceil(toUnix / 3600));
  // The zone is looked up at each call, so a changed zone makes windowEvents reparse the feeds.
  Calendar zone = options_.timeZone ? options_.timeZone() : SystemCalendar::current();
  for (const ICSSubscription& subscription : subscriptions_) {
    auto feed = feeds_.find(subscription.id);
    if (feed == feeds_.end())
      continue;
    for (const MeetingEvent& event : windowEvents(feed->second, subscription, fromHour, toHour, zone)) {
      // Events overlapping the range are kept, and so are those starting inside it that end no
      // later than their start, such as an instant event at exactly from.
      if (event.start < to && (event.end > from || event.start >= from))
        result.push_back(event);
    }
  }
  std::stable_sort(result.begin(), result.end(), [](const MeetingEvent& a, const MeetingEvent& b) {
    if (a.start != b.start)
      return a.start < b.start;
    return a.id < b.id;
  });
  return result;
}

// Three caches are kept per feed: the text, its records parsed for one zone, and the events for
// one hour window in that zone. A new window reuses the records, while a new zone reparses the
// text.
const std::vector<MeetingEvent>& ICSCalendarProvider::windowEvents(Feed& feed, const ICSSubscription& subscription,
                                                                   std::int64_t fromHour, std::int64_t toHour,
                                                                   const Calendar& zone) {
  const std::string& zoneName = zone.zoneName();
  if (feed.window && feed.window->fromHour == fromHour && feed.window->toHour == toHour &&
      feed.window->zone == zoneName)
    return feed.window->events;
  if (!feed.records || feed.recordsZone != zoneName) {
    feed.records = std::make_shared<const ICSFeed>(feed.text, zone);
    feed.recordsZone = zoneName;
    ++statistics_.reads;
  }
  Date windowStart = Date::fromUnix(static_cast<double>(fromHour) * 3600);
  Date windowEnd = Date::fromUnix(static_cast<double>(toHour) * 3600);
  feed.window = Cached{fromHour, toHour, zoneName, feed.records->events(info(subscription), windowStart, windowEnd)};
  ++statistics_.expansions;
  return feed.window->events;
}

// The feed's current name wins over the title stored with the link.
CalendarInfo ICSCalendarProvider::info(const ICSSubscription& subscription) const {
  auto name = feedNames_.find(subscription.id);
  return CalendarInfo{"ics|" + subscription.id, name != feedNames_.end() ? name->second : subscription.title,
                      L10n::text("Subscribed calendars"), subscription.colorHex};
}

bool ICSCalendarProvider::hasSubscription(const std::string& id) const {
  return std::any_of(subscriptions_.begin(), subscriptions_.end(),
                     [&](const ICSSubscription& subscription) { return subscription.id == id; });
}

// changing_ holds back the notices that persist and setKeyringProblem would send while the save
// runs up to its first wait, because the caller sends its own.
void ICSCalendarProvider::saveForChange() {
  changing_ = true;
  saveNow();
  changing_ = false;
}

void ICSCalendarProvider::saveNow() {
  if (!vault_)
    return;
  // Started and not awaited; the empty handler runs only while this object lives.
  QCoro::connect(persist(), this, [] {});
}

QCoro::Task<> ICSCalendarProvider::persist(bool save) {
  if (!vault_)
    co_return;
  // A call made while a round runs sets persistAgain_ instead, and the running loop goes round
  // once more, so writes never overlap.
  if (persisting_) {
    persistAgain_ = true;
    co_return;
  }
  QPointer<ICSCalendarProvider> self(this);
  persisting_ = true;
  do {
    persistAgain_ = false;
    StoreRead read = co_await reconcileStore();
    if (!self)
      co_return;
    // A store not read in full is never written over; the problem is shown and the loop ends.
    if (read != StoreRead::whole) {
      setKeyringProblem(read == StoreRead::partly ? KeyringProblem::damaged : KeyringProblem::notRead);
      break;
    }
    // With nothing to write, the problem is cleared and continue jumps to the while test, which
    // loops again only when persistAgain_ was set.
    if (!dirty_) {
      setKeyringProblem(KeyringProblem::none);
      continue;
    }
    // Reading only, as the sync's first round asks.
    if (!save)
      break;
    const std::vector<ICSSubscription> written = subscriptions_;
    bool saved = co_await ICSSubscriptionStore::save(*vault_, written);
    if (!self)
      co_return;
    if (!saved) {
      setKeyringProblem(KeyringProblem::notSaved);
      break;
    }
    // Changes made while it was written are written by the next round.
    dirty_ = written != subscriptions_;
    for (const ICSSubscription& subscription : written)
      unsaved_.erase(subscription.id);
    // A removal is settled once a written list lacks its ID; IDs still in the written list stay
    // marked.
    std::erase_if(removedUnsaved_, [&](const std::string& id) {
      return std::none_of(written.begin(), written.end(),
                          [&](const ICSSubscription& subscription) { return subscription.id == id; });
    });
    keepUnsaved();
    setKeyringProblem(KeyringProblem::none);
    if (!changing_)
      notify(onSubscriptionsChange);
  } while (persistAgain_ || dirty_);
  persisting_ = false;
}

// The keyring is read until one read comes back whole; after that, every call returns whole
// without reading.
QCoro::Task<ICSCalendarProvider::StoreRead> ICSCalendarProvider::reconcileStore() {
  if (!vault_ || !storeUnread_)
    co_return StoreRead::whole;
  QPointer<ICSCalendarProvider> self(this);
  std::optional<ICSSubscriptionStore::Stored> stored = co_await ICSSubscriptionStore::read(*vault_);
  if (!self || !stored)
    co_return StoreRead::failed;
  // Another read finished first.
  if (!storeUnread_)
    co_return StoreRead::whole;
  const bool whole = stored->whole;
  mergeStored(std::move(stored->subscriptions), whole);
  co_return whole ? StoreRead::whole : StoreRead::partly;
}

// Example: store [A, B], B removed here while the store was unread, local list [C]. The merge
// gives [A, C], removedUnsaved_ becomes {B}, and dirty_ is set, since B must be dropped from the
// store and C written to it.
void ICSCalendarProvider::mergeStored(std::vector<ICSSubscription> stored, bool whole) {
  // The stored list first, then what was added while it could not be read.
  std::vector<ICSSubscription> merged;
  std::set<std::string> removedFromStore;
  for (ICSSubscription& subscription : stored) {
    // Kept by the keyring after all: a save whose answer came after the program ended.
    unsaved_.erase(subscription.id);
    if (removedUnsaved_.contains(subscription.id))
      removedFromStore.insert(subscription.id);
    else
      merged.push_back(std::move(subscription));
  }
  const std::size_t kept = merged.size();
  for (const ICSSubscription& added : subscriptions_) {
    bool known = std::any_of(merged.begin(), merged.end(),
                             [&](const ICSSubscription& subscription) { return sameAddress(subscription, added.url); });
    if (!known)
      merged.push_back(added);
  }
  // A list read in part is served as far as it reads but stays unread: nothing is written
  // over it, and it is read again at the next try.
  if (whole) {
    storeUnread_ = false;
    dirty_ = !removedFromStore.empty() || merged.size() != kept;
    // Links the keyring never had need no removal.
    removedUnsaved_ = std::move(removedFromStore);
  }
  // When the list changed, the caches of links that left it are cleared and its new links are
  // downloaded: a running sync still in its reading round covers them, otherwise syncAgain_ or a
  // new sync does.
  if (merged != subscriptions_) {
    subscriptions_ = std::move(merged);
    auto gone = [this](const auto& entry) { return !hasSubscription(entry.first); };
    std::erase_if(feeds_, gone);
    std::erase_if(feedNames_, gone);
    std::erase_if(lastErrors_, gone);
    std::erase_if(unsaved_, [this](const std::string& id) { return !hasSubscription(id); });
    notify(onSubscriptionsChange);
    notify(onChange);
    // The feeds of the list just read are downloaded: by the sync that read it, else by one
    // more.
    if (!isSyncing_)
      syncNow();
    else if (!inSyncPersist_)
      syncAgain_ = true;
  }
  keepUnsaved();
}

// Links from the local file join unless one with the same ID or address is already listed; a file
// holding anything marks the list for saving.
void ICSCalendarProvider::restoreUnsaved() {
  if (options_.unsavedFile.empty())
    return;
  keptUnsaved_ = UnsavedSubscriptionStore::load(options_.unsavedFile);
  for (const ICSSubscription& added : keptUnsaved_.added) {
    bool known = std::any_of(subscriptions_.begin(), subscriptions_.end(), [&](const ICSSubscription& subscription) {
      return subscription.id == added.id || sameAddress(subscription, added.url);
    });
    if (known)
      continue;
    subscriptions_.push_back(added);
    unsaved_.insert(added.id);
  }
  removedUnsaved_ = keptUnsaved_.removed;
  dirty_ = !keptUnsaved_.empty();
}

// The file holds the links still marked unsaved, in list order, plus the pending removals; it is
// rewritten only when that differs from what was last written successfully.
void ICSCalendarProvider::keepUnsaved() {
  if (options_.unsavedFile.empty())
    return;
  UnsavedSubscriptionStore::Changes changes;
  for (const ICSSubscription& subscription : subscriptions_) {
    if (unsaved_.contains(subscription.id))
      changes.added.push_back(subscription);
  }
  changes.removed = removedUnsaved_;
  if (changes == keptUnsaved_)
    return;
  // A failure is told to the user; the links stay in memory and the next change writes again.
  if (report(options_.saves, options_.unsavedFile, UnsavedSubscriptionStore::save(options_.unsavedFile, changes)))
    keptUnsaved_ = std::move(changes);
}

void ICSCalendarProvider::setKeyringProblem(KeyringProblem problem) {
  if (keyringProblem_ == problem)
    return;
  keyringProblem_ = problem;
  if (!changing_)
    notify(onSubscriptionsChange);
}

void ICSCalendarProvider::notify(const std::function<void()>& callback) const {
  if (callback)
    callback();
}

}  // namespace pondrel
