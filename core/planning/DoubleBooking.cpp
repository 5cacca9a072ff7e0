/*
 * Finds meetings booked close to an alerted one and tags crowded slots in an agenda. companions
 * keeps other timed events that are live, included, unmuted and unhandled, and that start within
 * windowSeconds of the alerted one. It sorts them by start and id and marks whether each one's
 * calendar wants a takeover. agendaTags walks the events once, keeping the latest end seen so far.
 */
#include "core/planning/DoubleBooking.h"

#include "core/base/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pondrel::DoubleBooking {

namespace {

bool isCompanion(const MeetingEvent& event, const MeetingEvent& alerted, const AlertSettings& settings,
                 const std::set<std::string>& handled, Date now) {
  if (event.id == alerted.id || event.isAllDay || !(event.end > now))
    return false;
  if (handled.contains(event.id) || settings.isMuted(event) || !settings.includes(event))
    return false;
  // The difference is absolute, so a companion can start before or after the alerted meeting.
  return std::abs(event.start - alerted.start) <= windowSeconds;
}

bool wantsTakeover(const AlertSettings& settings, const std::string& calendarID) {
  auto found = settings.calendarRules.find(calendarID);
  // A calendar with no rule takes over; only bannerOnly opts out.
  return found == settings.calendarRules.end() || found->second.style != CalendarAlertStyle::bannerOnly;
}

bool startsEarlier(const MeetingEvent* a, const MeetingEvent* b) {
  if (a->start != b->start)
    return a->start < b->start;
  return text::codePointLess(a->id, b->id);
}

}  // namespace

std::vector<MeetingCompanion> companions(const MeetingEvent& alerted, const std::vector<MeetingEvent>& events,
                                         const AlertSettings& settings, const std::set<std::string>& handled,
                                         Date now) {
  // The start test fails for a NaN start, so only ordered instants reach the sort.
  std::vector<const MeetingEvent*> kept;
  for (const MeetingEvent& event : events)
    if (isCompanion(event, alerted, settings, handled, now))
      kept.push_back(&event);
  std::stable_sort(kept.begin(), kept.end(), startsEarlier);

  std::vector<MeetingCompanion> result;
  result.reserve(kept.size());
  for (const MeetingEvent* event : kept)
    result.push_back({*event, wantsTakeover(settings, event->calendarID)});
  return result;
}

// Each event is compared with the latest end of the events before it, so the list must come in
// start order. Untagged events are absent from the map.
std::map<std::string, AgendaTag> agendaTags(const std::vector<MeetingEvent>& events) {
  std::map<std::string, AgendaTag> tags;
  std::optional<Date> latestEnd;
  for (const MeetingEvent& event : events) {
    if (event.isAllDay)
      continue;
    if (latestEnd) {
      // Worked: if earlier meetings end at 10:30, one starting at 10:15 overlaps. One starting at
      // 10:30, or within windowSeconds after it, is right after.
      if (event.start < *latestEnd)
        tags[event.id] = AgendaTag::overlaps;
      else if (event.start - *latestEnd <= windowSeconds)
        tags[event.id] = AgendaTag::rightAfter;
    }
    // Keeping the maximum lets one long meeting flag every later one that starts before it ends.
    latestEnd = latestEnd ? std::max(*latestEnd, event.end) : event.end;
  }
  return tags;
}

}  // namespace pondrel::DoubleBooking
