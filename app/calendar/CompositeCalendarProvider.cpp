#include "app/calendar/CompositeCalendarProvider.h"

#include "core/remote/CalendarMerge.h"

#include <QPointer>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace pondrel {

CompositeCalendarProvider::CompositeCalendarProvider(std::vector<std::shared_ptr<CalendarProviding>> providers,
                                                     QObject* parent)
    : QObject(parent), providers_(std::move(providers)) {
  QPointer<CompositeCalendarProvider> self(this);
  for (const auto& provider : providers_) {
    provider->onChange = [self] {
      if (self && self->onChange)
        self->onChange();
    };
  }
}

bool CompositeCalendarProvider::hasAccess() const {
  return std::any_of(providers_.begin(), providers_.end(), [](const auto& provider) { return provider->hasAccess(); });
}

QCoro::Task<bool> CompositeCalendarProvider::requestAccess() {
  // A copy, so the members outlive the wait even if this source does not.
  std::vector<std::shared_ptr<CalendarProviding>> members = providers_;
  bool granted = false;
  for (const auto& member : members) {
    bool answer = co_await member->requestAccess();
    granted = granted || answer;
  }
  co_return granted;
}

std::vector<CalendarInfo> CompositeCalendarProvider::calendars() {
  std::vector<CalendarInfo> all;
  for (const auto& provider : providers_) {
    std::vector<CalendarInfo> more = provider->calendars();
    all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return all;
}

std::vector<MeetingEvent> CompositeCalendarProvider::events(Date from, Date to) { return *eventList(from, to); }

CalendarProviding::EventList CompositeCalendarProvider::eventList(Date from, Date to) {
  std::vector<EventList> lists;
  lists.reserve(providers_.size());
  for (const auto& provider : providers_)
    lists.push_back(provider->eventList(from, to));
  // A member's list depends on the range already, so the same lists make the same merge.
  if (merged_ && lists == mergedFrom_)
    return merged_;
  merged_ = merge(lists);
  mergedFrom_ = std::move(lists);
  return merged_;
}

CalendarProviding::EventList CompositeCalendarProvider::merge(const std::vector<EventList>& lists) {
  auto byStart = [](const MeetingEvent& a, const MeetingEvent& b) { return a.start < b.start; };
  // A single source with events, already in order, is its own merge: nothing to leave out.
  const EventList* only = nullptr;
  int withEvents = 0;
  for (const EventList& list : lists) {
    if (list->empty())
      continue;
    ++withEvents;
    only = &list;
  }
  if (withEvents == 0)
    return std::make_shared<const std::vector<MeetingEvent>>();
  if (withEvents == 1 && std::is_sorted((*only)->begin(), (*only)->end(), byStart))
    return *only;

  std::vector<MeetingEvent> merged;
  std::unordered_set<std::string> seen;
  for (const EventList& list : lists) {
    // A member's keys count only from the next member on: its own copies stay.
    std::vector<std::string> keys;
    for (const MeetingEvent& event : *list) {
      std::string key = CalendarMerge::key(event);
      if (seen.count(key))
        continue;
      keys.push_back(std::move(key));
      merged.push_back(event);
    }
    seen.insert(std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
  }
  std::stable_sort(merged.begin(), merged.end(), byStart);
  return std::make_shared<const std::vector<MeetingEvent>>(std::move(merged));
}

}  // namespace pondrel
