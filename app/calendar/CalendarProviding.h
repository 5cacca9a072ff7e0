#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace pondrel {

/// One calendar source as the coordinator sees it. Sources are objects with identity, used
/// on the main thread only; none of the operations fails.
class CalendarProviding {
public:
  CalendarProviding() = default;
  CalendarProviding(const CalendarProviding&) = delete;
  CalendarProviding& operator=(const CalendarProviding&) = delete;
  virtual ~CalendarProviding() = default;

  /// Called by the source on the main thread after its calendars or events changed.
  std::function<void()> onChange;

  virtual bool hasAccess() const = 0;
  /// True when access is granted.
  virtual QCoro::Task<bool> requestAccess() = 0;
  /// The source's selectable calendars.
  virtual std::vector<CalendarInfo> calendars() = 0;
  /// The source's events for the range; each source says which events it counts.
  virtual std::vector<MeetingEvent> events(Date from, Date to) = 0;

  /// The same events as one list that never changes once handed out. A source that keeps
  /// the list it last built hands the same one out again while its data and the range stay
  /// the same, so a caller that holds it can tell "unchanged" by identity and skip copying.
  using EventList = std::shared_ptr<const std::vector<MeetingEvent>>;
  virtual EventList eventList(Date from, Date to) {
    return std::make_shared<const std::vector<MeetingEvent>>(events(from, to));
  }
};

}  // namespace pondrel
