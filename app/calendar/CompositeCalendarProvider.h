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
/// member's own list are kept. It keeps no state of its own beyond its callback.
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

private:
  std::vector<std::shared_ptr<CalendarProviding>> providers_;
};

}  // namespace pondrel
