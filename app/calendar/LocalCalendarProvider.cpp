/*
 * Answers calendar requests from the store's latest snapshot, first starting a background load
 * when there is none yet, it is older than kStaleAfterSeconds, or it was read in another zone.
 * Requests never wait for that load. storeLoaded turns the store's loaded signal into onChange
 * only when the store's revision moved, so reloads that found nothing new stay silent.
 */
#include "app/calendar/LocalCalendarProvider.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pondrel {

LocalCalendarProvider::LocalCalendarProvider(std::shared_ptr<LocalCalendarStore> store, LocalCalendarStore::Clock now,
                                             QObject* parent)
    : QObject(parent), store_(std::move(store)), now_(std::move(now)) {
  // Starting from the store's present revision means a load finishing later calls onChange only if
  // it changed something.
  seenRevision_ = store_->revision();
  connect(store_.get(), &LocalCalendarStore::loaded, this, &LocalCalendarProvider::storeLoaded);
}

bool LocalCalendarProvider::hasAccess() const { return store_->hasAccess(); }

QCoro::Task<bool> LocalCalendarProvider::requestAccess() {
  bool granted = hasAccess();
  if (granted)
    loadIfDue();
  co_return granted;
}

void LocalCalendarProvider::loadIfDue() {
  if (store_->isLoading())
    return;
  std::optional<Date> loadedAt = store_->loadedAt();
  // Example: loaded at 1000 s, asked at 1700 s, gives 700 > 600, so a new load starts while this
  // request still answers from the old snapshot.
  if (!loadedAt || now_() - *loadedAt > kStaleAfterSeconds || !store_->inCurrentZone())
    store_->load();
}

void LocalCalendarProvider::storeLoaded() {
  if (store_->revision() == seenRevision_)
    return;
  seenRevision_ = store_->revision();
  if (onChange)
    onChange();
}

std::vector<CalendarInfo> LocalCalendarProvider::calendars() {
  std::vector<CalendarInfo> found;
  if (!hasAccess())
    return found;
  loadIfDue();
  for (const LocalCalendarFolder& folder : store_->snapshot()->calendars) {
    if (folder.isEventCalendar())
      found.push_back(folder.info);
  }
  // compareCodePoints gives nonzero only when the source titles differ; otherwise the titles
  // decide. The stable sort keeps snapshot order for equal pairs.
  std::stable_sort(found.begin(), found.end(), [](const CalendarInfo& a, const CalendarInfo& b) {
    if (int bySource = text::compareCodePoints(a.sourceTitle, b.sourceTitle))
      return bySource < 0;
    return text::codePointLess(a.title, b.title);
  });
  return found;
}

std::vector<MeetingEvent> LocalCalendarProvider::events(Date from, Date to) {
  std::vector<MeetingEvent> found;
  if (!hasAccess())
    return found;
  loadIfDue();
  const LocalCalendarSnapshot& snapshot = *store_->snapshot();
  for (const LocalCalendarFolder& folder : snapshot.calendars) {
    for (const auto& file : folder.files) {
      if (!file->hasEvents)
        continue;
      // Takes the file's covered meetings when they span the window, else expands its kept text
      // again for this window.
      std::vector<MeetingEvent> more = LocalCalendarLoader::events(*file, from, to, snapshot.zone);
      found.insert(found.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const MeetingEvent& a, const MeetingEvent& b) { return a.start < b.start; });
  return found;
}

}  // namespace pondrel
