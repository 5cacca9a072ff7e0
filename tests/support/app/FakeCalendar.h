#pragma once

#include "app/calendar/CalendarProviding.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <optional>
#include <vector>

namespace pondrel::testing {

/// A calendar source whose answers the test sets and whose questions it counts.
class FakeCalendar : public CalendarProviding {
public:
  bool hasAccess() const override {
    ++accessAsked;
    return access;
  }
  /// Grants what `granted` says, and without it whatever access there is.
  QCoro::Task<bool> requestAccess() override {
    ++accessRequests;
    co_return granted.value_or(access);
  }
  std::vector<CalendarInfo> calendars() override { return listed; }
  std::vector<MeetingEvent> events(Date from, Date to) override { return *eventList(from, to); }
  /// The stored events in the window, ordered by start as the merged sources deliver them;
  /// the same list again while `stored` and the window are unchanged, as a caching source does.
  EventList eventList(Date from, Date to) override {
    ++reads;
    if (last_ && lastFrom_ == from && lastTo_ == to && lastStored_ == stored)
      return last_;
    std::vector<const MeetingEvent*> inWindow;
    for (const MeetingEvent& event : stored)
      if (event.start < to && event.end > from)
        inWindow.push_back(&event);
    std::stable_sort(inWindow.begin(), inWindow.end(),
                     [](const MeetingEvent* a, const MeetingEvent* b) { return a->start < b->start; });
    std::vector<MeetingEvent> result;
    result.reserve(inWindow.size());
    for (const MeetingEvent* event : inWindow)
      result.push_back(*event);
    last_ = std::make_shared<const std::vector<MeetingEvent>>(std::move(result));
    lastFrom_ = from;
    lastTo_ = to;
    lastStored_ = stored;
    return last_;
  }

  std::vector<MeetingEvent> stored;
  std::vector<CalendarInfo> listed;
  bool access = true;
  std::optional<bool> granted;
  mutable int accessAsked = 0;
  int accessRequests = 0;
  int reads = 0;

private:
  EventList last_;
  Date lastFrom_;
  Date lastTo_;
  std::vector<MeetingEvent> lastStored_;
};

}  // namespace pondrel::testing
