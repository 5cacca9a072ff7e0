#pragma once

#include "app/calendar/CalendarProviding.h"

#include <QObject>

#include <memory>
#include <vector>

namespace pondrel {

/// The coordinator's one calendar source: an ordered list of member sources behind one
/// face. It passes their change notices on, answers for access on behalf of all of them,
/// lists their calendars one after another and merges their events into one list ordered
/// by start, in which a meeting that an earlier member already gave (same start and end,
/// same title apart from case and surrounding blanks) is left out. Copies within one
/// member's own list are kept. Beyond its callback it keeps only its last merged list, handed
/// out again while every member hands out the same list as then.
class CompositeCalendarProvider : public QObject, public CalendarProviding {
  Q_OBJECT

public:
  /// Takes over each member's `onChange`: a member's notice reaches this source's
  /// `onChange` (when set) for as long as this source exists.
  explicit CompositeCalendarProvider(std::vector<std::shared_ptr<CalendarProviding>> providers,
                                     QObject* parent = nullptr);

  const std::vector<std::shared_ptr<CalendarProviding>>& providers() const { return providers_; }

  /// True at the first member that has access; the members after it are not asked.
  bool hasAccess() const override;
  /// Asks every member in turn, each after the one before answered; true when any granted.
  QCoro::Task<bool> requestAccess() override;
  std::vector<CalendarInfo> calendars() override;
  std::vector<MeetingEvent> events(Date from, Date to) override;
  EventList eventList(Date from, Date to) override;

private:
  static EventList merge(const std::vector<EventList>& lists);

  std::vector<std::shared_ptr<CalendarProviding>> providers_;
  // The members' lists are held with the merge, so an address seen again is the same list.
  std::vector<EventList> mergedFrom_;
  EventList merged_;
};

}  // namespace pondrel
