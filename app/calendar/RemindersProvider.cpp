/*
 * Turns the to-do items of the shared local calendar store into reminder events, and remembers for
 * each item identifier which loaded file holds it, so that complete() can rewrite that file.
 * reload() starts a store load. When the store signals loaded, storeLoaded() rebuilds the events,
 * lists and items, and calls onChange only when the events or lists differ. calendars() and
 * events() answer from that cache, and return nothing while the setting is off or the folder
 * cannot be read.
 */
#include "app/calendar/RemindersProvider.h"

#include "app/localization/L10n.h"
#include "core/base/Text.h"
#include "core/links/MeetingLinkDetector.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

// The due time as whole Unix seconds for event ids. The value is clamped to ±1e15 and truncated
// toward zero, so 1700000000.7 gives "1700000000" and -2.5 gives "-2"; a NaN or infinite time
// gives "0".
std::string wholeSeconds(Date date) {
  double unix = date.toUnix();
  auto seconds = std::isfinite(unix) ? static_cast<long long>(std::trunc(std::clamp(unix, -1e15, 1e15))) : 0LL;
  return std::to_string(seconds);
}

// Event ids take the form "reminder|<item>|<seconds>", which complete() splits again. The event
// lasts kLengthSeconds (900) from the due time.
MeetingEvent reminderEvent(const LocalTodo& todo, const CalendarInfo& list, const std::string& item) {
  MeetingEvent event;
  event.id = "reminder|" + item + "|" + wholeSeconds(todo.due);
  event.title = todo.title;
  event.start = todo.due;
  event.end = todo.due + RemindersProvider::kLengthSeconds;
  event.isAllDay = false;
  event.setCalendar(list);
  event.location = todo.location;
  event.notes = todo.notes;
  event.url = todo.url;
  event.isReminder = true;
  return MeetingLinkDetector::enrich(std::move(event));
}

}  // namespace

RemindersProvider::RemindersProvider(std::shared_ptr<LocalCalendarStore> store, std::function<bool()> isEnabled,
                                     LocalCalendarStore::Clock now, QObject* parent)
    : QObject(parent), store_(std::move(store)), isEnabled_(std::move(isEnabled)), now_(std::move(now)) {
  connect(store_.get(), &LocalCalendarStore::loaded, this, &RemindersProvider::storeLoaded);
}

bool RemindersProvider::accessNow() const { return isEnabled_() && store_->hasAccess(); }

bool RemindersProvider::hasAccess() const { return accessNow(); }

QCoro::Task<bool> RemindersProvider::requestAccess() {
  if (!isEnabled_())
    co_return false;
  reload();
  co_return accessNow();
}

void RemindersProvider::reload() {
  if (!accessNow() || loading_)
    return;
  loading_ = true;
  store_->load();
}

void RemindersProvider::storeLoaded() {
  // The store may already be running its next, coalesced load; in that case this provider still
  // counts as loading.
  loading_ = store_->isLoading();
  // Turned off while the load ran: nothing is kept, not even the time, so that turning
  // the setting on again loads at once.
  if (!isEnabled_())
    return;
  Date now = now_();
  loadedAt_ = now;
  std::vector<MeetingEvent> events;
  std::vector<CalendarInfo> lists;
  std::map<std::string, Item> items;
  const LocalCalendarSnapshot& snapshot = *store_->snapshot();
  for (const LocalCalendarFolder& folder : snapshot.calendars) {
    if (!folder.hasTodos)
      continue;
    CalendarInfo list = folder.info;
    list.sourceTitle = L10n::text("Reminders");
    lists.push_back(list);
    for (const auto& file : folder.files) {
      for (const LocalTodo& todo : file->todos) {
        // Only items due from one day before now to three days after it are kept: with now at 0,
        // due times from -86400 to 259200 pass.
        if (todo.due < now - kDueBeforeSeconds || todo.due > now + kDueAfterSeconds)
          continue;
        std::string item = LocalEventReader::itemIdentifier(folder.info.id, todo.uid);
        // A second item with the same identifier clears the file, so complete() refuses both; each
        // still gets its own event.
        auto [entry, added] = items.try_emplace(item, Item{file, todo});
        if (!added)
          entry->second.file = nullptr;
        events.push_back(reminderEvent(todo, list, item));
      }
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const MeetingEvent& a, const MeetingEvent& b) { return a.start < b.start; });
  std::stable_sort(lists.begin(), lists.end(),
                   [](const CalendarInfo& a, const CalendarInfo& b) { return text::codePointLess(a.title, b.title); });
  // The items are replaced even when the events are equal, because they point into the files of
  // the newest snapshot.
  items_ = std::move(items);
  if (events == cache_ && lists == lists_)
    return;
  cache_ = std::move(events);
  lists_ = std::move(lists);
  if (onChange)
    onChange();
}

std::vector<CalendarInfo> RemindersProvider::calendars() {
  if (!accessNow())
    return {};
  return lists_;
}

std::vector<MeetingEvent> RemindersProvider::events(Date from, Date to) {
  std::vector<MeetingEvent> found;
  if (!accessNow())
    return found;
  // A stale result, or one read in another zone, starts a load, but this call still answers from
  // the current cache. Before the first load nothing is started here.
  if (loadedAt_ && (now_() - *loadedAt_ > kStaleAfterSeconds || !store_->inCurrentZone()))
    reload();
  for (const MeetingEvent& event : cache_) {
    // Overlap test with open ends: a reminder due 10:00, ending 10:15, is not found for a window
    // that starts at 10:15.
    if (event.end > from && event.start < to)
      found.push_back(event);
  }
  return found;
}

void RemindersProvider::settingChanged() {
  if (!isEnabled_()) {
    loadedAt_.reset();
    items_.clear();
    if (cache_.empty() && lists_.empty())
      return;
    cache_.clear();
    lists_.clear();
    if (onChange)
      onChange();
    return;
  }
  // A load already finished or under way covers this change.
  if (loadedAt_ || loading_)
    return;
  QCoro::connect(requestAccess(), this, [this](bool granted) {
    // With access, the load just started sends the notice itself.
    if (!granted && onChange)
      onChange();
  });
}

bool RemindersProvider::complete(const std::string& eventID) {
  if (!accessNow())
    return false;
  static constexpr std::string_view kPrefix = "reminder|";
  if (!std::string_view(eventID).starts_with(kPrefix))
    return false;
  std::string_view rest = std::string_view(eventID).substr(kPrefix.size());
  // The first non-empty piece before a "|" names the item.
  std::size_t begin = rest.find_first_not_of('|');
  std::string item;
  if (begin != std::string_view::npos)
    item = std::string(rest.substr(begin, rest.find('|', begin) - begin));
  auto found = items_.find(item);
  if (found == items_.end() || !found->second.file)
    return false;
  if (!store_->complete(*found->second.file, found->second.todo))
    return false;
  // Every cached event with this id leaves the cache at once, ahead of the next load.
  std::erase_if(cache_, [&](const MeetingEvent& event) { return event.id == eventID; });
  return true;
}

}  // namespace pondrel
