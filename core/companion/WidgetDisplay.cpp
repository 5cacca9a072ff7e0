#include "core/companion/WidgetDisplay.h"

#include <set>

namespace pondrel {

WidgetDisplay WidgetDisplay::at(Date date, const std::optional<WidgetSnapshot>& snapshot) {
  if (!snapshot || date - snapshot->writtenAt >= staleAfterSeconds)
    return openTheApp();
  if (!snapshot->hasCalendarAccess)
    return noAccess();
  std::optional<Date> pause;
  if (snapshot->pausedUntil && *snapshot->pausedUntil > date)
    pause = snapshot->pausedUntil;

  std::vector<const WidgetSnapshot::Meeting*> upcoming;
  for (const WidgetSnapshot::Meeting& meeting : snapshot->meetings)
    if (meeting.end > date)
      upcoming.push_back(&meeting);
  if (upcoming.empty())
    return empty(pause);

  const WidgetSnapshot::Meeting* headline = nullptr;
  for (const WidgetSnapshot::Meeting* meeting : upcoming)
    if (meeting->start > date || date - meeting->start < nowSeconds) {
      headline = meeting;
      break;
    }
  if (!headline) {
    // Only long meetings are left, all well under way: the one that lasts longest stays.
    headline = upcoming.front();
    for (const WidgetSnapshot::Meeting* meeting : upcoming)
      if (meeting->end > headline->end)
        headline = meeting;
  }

  std::vector<WidgetSnapshot::Meeting> later;
  for (const WidgetSnapshot::Meeting* meeting : upcoming)
    if (meeting->id != headline->id && meeting->start > date)
      later.push_back(*meeting);
  bool isNow = headline->start <= date;
  bool canJoin = headline->joinService.has_value() && headline->start - date <= joinWindowSeconds;
  return meetings(*headline, isNow, canJoin, std::move(later), pause);
}

std::vector<Date> WidgetDisplay::changeDates(const std::optional<WidgetSnapshot>& snapshot, Date now,
                                             std::size_t limit) {
  std::set<Date> moments;
  // Only instants that order: a date that is not a number would break the set.
  auto add = [&](Date moment) {
    if (moment.isFinite() && moment >= now)
      moments.insert(moment);
  };
  add(now);
  if (snapshot) {
    add(snapshot->writtenAt + staleAfterSeconds);
    if (snapshot->pausedUntil)
      add(*snapshot->pausedUntil);
    for (const WidgetSnapshot::Meeting& meeting : snapshot->meetings) {
      // The countdown turns into a timer, the join button appears, the meeting is under way,
      // a later one may take the headline, the meeting leaves.
      for (Date moment : {meeting.start - 3600, meeting.start - joinWindowSeconds, meeting.start,
                          meeting.start + nowSeconds, meeting.end})
        add(moment);
    }
  }
  std::vector<Date> result;
  for (Date moment : moments) {
    if (result.size() >= limit)
      break;
    result.push_back(moment);
  }
  return result;
}

}  // namespace pondrel
