/*
 * Chooses at most one meeting to join automatically. Each event is screened by isCandidate.
 * Candidates that start later feed the earliest nextStart. Those that started at most
 * windowSeconds ago are ranked by alert date, start and id. The first is joined, and the rest are
 * returned as passed over, which the caller is expected to pass back in passedOver so they are not
 * joined later.
 */
#include "core/planning/AutoJoin.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pondrel::AutoJoin {

namespace {

struct DueMeeting {
  const MeetingEvent* event;
  /// When its full-screen alert fires: the meeting the user was told about first wins.
  Date alertDate;
};

// Only a calendar whose rule explicitly sets autoJoin qualifies; a calendar with no rule never
// joins.
bool calendarJoinsAutomatically(const AlertSettings& settings, const std::string& calendarID) {
  auto found = settings.calendarRules.find(calendarID);
  return found != settings.calendarRules.end() && found->second.autoJoin;
}

bool isCandidate(const MeetingEvent& event, const AlertSettings& settings, const std::set<std::string>& handled,
                 const std::set<std::string>& passedOver, const Calendar& calendar) {
  // Reminders, all-day events, events without a join link and events without a finite start are
  // never joined.
  if (!event.start.isFinite() || event.isReminder || event.isAllDay || !event.joinLink)
    return false;
  if (!calendarJoinsAutomatically(settings, event.calendarID))
    return false;
  if (handled.contains(event.id) || passedOver.contains(event.id))
    return false;
  if (!settings.includes(event) || settings.isMuted(event))
    return false;
  // A meeting that starts during a pause is never joined, not even after the pause.
  if (settings.pausedUntil && event.start < *settings.pausedUntil)
    return false;
  return settings.isWithinWorkingHours(event.start, calendar);
}

bool preferenceOrder(const DueMeeting& a, const DueMeeting& b) {
  if (a.alertDate != b.alertDate)
    return a.alertDate < b.alertDate;
  if (a.event->start != b.event->start)
    return a.event->start < b.event->start;
  return text::codePointLess(a.event->id, b.event->id);
}

}  // namespace

AutoJoinPlan plan(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                  const std::set<std::string>& handled, const std::set<std::string>& passedOver,
                  const Calendar& calendar) {
  AutoJoinPlan result;
  if (!now.isFinite())
    return result;
  std::vector<DueMeeting> due;
  for (const MeetingEvent& event : events) {
    if (!isCandidate(event, settings, handled, passedOver, calendar))
      continue;
    if (event.start > now && (!result.nextStart || event.start < *result.nextStart))
      result.nextStart = event.start;
    // Worked: a start of 10:00 is due from 10:00:00 through 10:01:00, both ends included.
    if (event.start <= now && now <= event.start + windowSeconds)
      due.push_back({&event, event.start - settings.leadTimeSecondsFor(event)});
  }
  if (due.empty())
    return result;
  std::stable_sort(due.begin(), due.end(), preferenceOrder);
  result.join = *due.front().event;
  // due is not empty here, so size minus one cannot wrap.
  result.passedOver.reserve(due.size() - 1);
  for (auto meeting = due.begin() + 1; meeting != due.end(); ++meeting)
    result.passedOver.push_back(*meeting->event);
  return result;
}

}  // namespace pondrel::AutoJoin
