/*
 * Plans full-screen alerts and heads-up banners from one refresh's events. Both planners screen
 * each event: it needs usable times, must not be handled, must be included and must not be muted.
 * They then derive fire dates, drop those inside a pause and stable-sort small records that point
 * into the caller's events. plan, next, due and headsUps copy those records into owning values.
 * The events must stay alive and unmoved while any ref is used.
 */
#include "core/planning/AlertPlanner.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pondrel::AlertPlanner {

namespace {

// Sorting works on these small records; the copying versions copy each chosen event once at
// the end.
using AlertCandidate = PlannedAlertRef;
using HeadsUpCandidate = PlannedHeadsUpRef;

// An event with either end not finite is never planned.
bool hasUsableTimes(const MeetingEvent& event) { return event.start.isFinite() && event.end.isFinite(); }

// A calendar with no rule alerts full screen.
CalendarAlertStyle storedStyle(const AlertSettings& settings, const std::string& calendarID) {
  auto found = settings.calendarRules.find(calendarID);
  return found == settings.calendarRules.end() ? CalendarAlertStyle::fullScreen : found->second.style;
}

bool firesInsidePause(const AlertSettings& settings, Date fireDate) {
  // With no pause set, nothing counts as firing inside one.
  return settings.pausedUntil && fireDate < *settings.pausedUntil;
}

// The fire date of an event that passed the filters, or none when it is outside working
// hours or its late grace is over. A snooze overrides working hours, the lead and the grace.
std::optional<Date> fireDateFor(const MeetingEvent& event, const AlertSettings& settings, Date now,
                                const std::map<std::string, Date>& snoozedUntil, const Calendar& calendar) {
  // A snooze that has already run out fires now rather than in the past, so its alert is due at
  // once.
  if (auto snooze = snoozedUntil.find(event.id); snooze != snoozedUntil.end())
    return snooze->second > now ? snooze->second : now;
  if (!settings.isWithinWorkingHours(event.start, calendar))
    return std::nullopt;
  // Worked: start 10:00 with a 120 s lead gives 9:58. At 9:50 that is returned; at 10:03 now is
  // returned, inside the 300 s grace; at 10:06 none.
  Date fireDate = event.start - settings.leadTimeSecondsFor(event);
  if (fireDate > now)
    return fireDate;
  if (now > event.start + lateGraceSeconds)
    return std::nullopt;
  return now;
}

bool alertOrder(const AlertCandidate& a, const AlertCandidate& b) {
  if (a.fireDate != b.fireDate)
    return a.fireDate < b.fireDate;
  if (a.event->start != b.event->start)
    return a.event->start < b.event->start;
  // Ties fall to code-point order of ids, so the result does not depend on the order of the input.
  return text::codePointLess(a.event->id, b.event->id);
}

bool headsUpOrder(const HeadsUpCandidate& a, const HeadsUpCandidate& b) {
  if (a.fireDate != b.fireDate)
    return a.fireDate < b.fireDate;
  return text::codePointLess(a.key, b.key);
}

}  // namespace

std::vector<PlannedAlertRef> planRefs(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                      const std::map<std::string, Date>& snoozedUntil,
                                      const std::set<std::string>& handled, const Calendar& calendar) {
  // A clock that is not finite plans nothing.
  if (!now.isFinite())
    return {};
  std::vector<AlertCandidate> candidates;
  candidates.reserve(events.size());
  for (const MeetingEvent& event : events) {
    // A handled event goes first, so that a stale snooze cannot revive it.
    if (!hasUsableTimes(event) || handled.contains(event.id) || !settings.includes(event) || settings.isMuted(event))
      continue;
    // An event that has ended is skipped even if it is snoozed.
    if (event.end <= now)
      continue;
    auto fireDate = fireDateFor(event, settings, now, snoozedUntil, calendar);
    // A pause drops the alerts that would fire inside it rather than postponing them.
    if (!fireDate || firesInsidePause(settings, *fireDate))
      continue;
    candidates.push_back({&event, *fireDate, storedStyle(settings, event.calendarID)});
  }
  // Records equal in fire date, start and id keep their input order.
  std::stable_sort(candidates.begin(), candidates.end(), alertOrder);
  return candidates;
}

std::vector<PlannedAlert> plan(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                               const std::map<std::string, Date>& snoozedUntil, const std::set<std::string>& handled,
                               const Calendar& calendar) {
  std::vector<PlannedAlertRef> refs = planRefs(events, settings, now, snoozedUntil, handled, calendar);
  std::vector<PlannedAlert> result;
  result.reserve(refs.size());
  for (const PlannedAlertRef& ref : refs)
    result.push_back({*ref.event, ref.fireDate, ref.style});
  return result;
}

std::optional<PlannedAlert> next(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                 const std::map<std::string, Date>& snoozedUntil, const std::set<std::string>& handled,
                                 const Calendar& calendar) {
  auto planned = plan(events, settings, now, snoozedUntil, handled, calendar);
  if (planned.empty())
    return std::nullopt;
  // The plan is discarded, so its first element can be moved out.
  return std::move(planned.front());
}

std::vector<PlannedAlert> due(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                              const std::map<std::string, Date>& snoozedUntil, const std::set<std::string>& handled,
                              const Calendar& calendar) {
  // The whole plan is built and then cut; an alert whose fire date equals now counts as due.
  auto planned = plan(events, settings, now, snoozedUntil, handled, calendar);
  // The plan is sorted by fire date, so the due alerts are its beginning.
  auto firstLater =
      std::find_if(planned.begin(), planned.end(), [now](const PlannedAlert& alert) { return alert.fireDate > now; });
  planned.erase(firstLater, planned.end());
  return planned;
}

std::vector<PlannedHeadsUpRef> headsUpRefs(const std::vector<const MeetingEvent*>& events,
                                           const AlertSettings& settings, Date now, const std::set<std::string>& shown,
                                           const std::set<std::string>& handled, const Calendar& calendar) {
  // The set drops duplicate leads and orders them, which upper_bound below relies on.
  const std::set<int> leads(settings.headsUpSeconds.begin(), settings.headsUpSeconds.end());
  if (leads.empty() || !now.isFinite())
    return {};
  std::vector<HeadsUpCandidate> candidates;
  for (const MeetingEvent* pointer : events) {
    const MeetingEvent& event = *pointer;
    if (!hasUsableTimes(event) || handled.contains(event.id) || !settings.includes(event) || settings.isMuted(event))
      continue;
    // A meeting that has begun gets no heads-up.
    if (event.start <= now || !settings.isWithinWorkingHours(event.start, calendar))
      continue;
    // Only leads longer than the full-screen lead announce anything ahead of it.
    int fullScreenLead = settings.leadTimeSecondsFor(event);
    // Worked: leads {60, 300, 900} with a full-screen lead of 300 try only 900, since upper_bound
    // skips equal and shorter leads.
    for (auto lead = leads.upper_bound(fullScreenLead); lead != leads.end(); ++lead) {
      Date fireDate = event.start - *lead;
      // A banner whose fire date is more than 60 s past is dropped; future banners stay in the
      // list.
      if (now > fireDate + headsUpWindowSeconds || firesInsidePause(settings, fireDate))
        continue;
      // The key pairs the id with the lead, so each banner of one event is checked against shown
      // separately.
      std::string key = PlannedHeadsUp::keyFor(event.id, *lead);
      if (shown.contains(key))
        continue;
      candidates.push_back({&event, *lead, fireDate, std::move(key)});
    }
  }
  // Equal fire dates fall to key order, so each id and lead pair has a fixed place.
  std::stable_sort(candidates.begin(), candidates.end(), headsUpOrder);
  return candidates;
}

std::vector<PlannedHeadsUp> headsUps(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                     const std::set<std::string>& shown, const std::set<std::string>& handled,
                                     const Calendar& calendar) {
  // The pointers refer into events, which the caller keeps alive for this call, so the refs stay
  // valid until the copy below.
  std::vector<const MeetingEvent*> pointers;
  pointers.reserve(events.size());
  for (const MeetingEvent& event : events)
    pointers.push_back(&event);
  std::vector<PlannedHeadsUpRef> refs = headsUpRefs(pointers, settings, now, shown, handled, calendar);
  std::vector<PlannedHeadsUp> result;
  result.reserve(refs.size());
  for (const PlannedHeadsUpRef& ref : refs)
    result.push_back({*ref.event, ref.leadSeconds, ref.fireDate});
  return result;
}

}  // namespace pondrel::AlertPlanner
