/*
 * Picks the meeting that a countdown staying on screen should show, and works out the step from
 * what is showing to that. `next` scans the plan for the soonest eligible meeting, ordered by
 * `startsFirst`, and `contentFor` turns it into drawable content with the instant it becomes
 * visible. `change` then compares that wanted content with the current one and with the dismissed
 * event id. Both are pure functions: now, look and window all come in as arguments.
 */
#include "core/model/LiveCountdown.h"

#include "core/base/Text.h"
#include "core/links/InPerson.h"

namespace pondrel::LiveCountdown {

namespace {

// Earlier start wins. Equal starts fall back to code-point order of the ids, so the choice does
// not depend on the order of the plan.
bool startsFirst(const MeetingEvent& a, const MeetingEvent& b) {
  if (a.start != b.start)
    return a.start < b.start;
  return text::codePointLess(a.id, b.id);
}

LiveCountdownContent contentFor(const MeetingEvent& event, Look look, double window) {
  LiveCountdownContent content;
  content.eventID = event.id;
  content.title = event.title;
  content.start = event.start;
  content.end = event.end;
  // A join link takes precedence, so a meeting with one never carries a place, even when its
  // location is physical.
  if (event.joinLink)
    content.service = event.joinLink->service;
  else if (InPerson::isPlace(event.location))
    content.place = event.location;
  content.look = look;
  // Example: a 10:00 start with the 900-second window is visible from 9:45.
  content.showFrom = event.start - window;
  return content;
}

}  // namespace

std::optional<LiveCountdownContent> next(const std::vector<PlannedAlert>& plan, Date now, Look look, double window,
                                         double lookahead) {
  const MeetingEvent* chosen = nullptr;
  for (const auto& planned : plan) {
    const MeetingEvent& event = planned.event;
    // Meetings starting exactly at `now` are skipped, while one starting exactly `lookahead`
    // seconds ahead still counts.
    if (event.isAllDay || event.isReminder || event.start <= now || event.start - now > lookahead)
      continue;
    if (!chosen || startsFirst(event, *chosen))
      chosen = &event;
  }
  if (!chosen)
    return std::nullopt;
  return contentFor(*chosen, look, window);
}

LiveCountdownChange change(const std::optional<LiveCountdownContent>& current,
                           const std::optional<LiveCountdownContent>& wanted, Date now,
                           const std::optional<std::string>& dismissedEventID) {
  if (!wanted)
    return current ? LiveCountdownChange::makeEnd() : LiveCountdownChange::makeNone();
  bool wantedIsDismissed = dismissedEventID && *dismissedEventID == wanted->eventID;
  if (!current)
    return wantedIsDismissed ? LiveCountdownChange::makeNone() : LiveCountdownChange::makeStart(*wanted);
  // Another meeting is wanted. If the user dismissed that one, the current countdown ends instead
  // of being swapped for it.
  if (current->eventID != wanted->eventID)
    return wantedIsDismissed ? LiveCountdownChange::makeEnd() : LiveCountdownChange::makeReplace(*wanted);
  // A moved visibility start only forces a replace while it still lies ahead. Once the countdown
  // is visible, only its details are updated.
  if (current->showFrom != wanted->showFrom && wanted->showFrom > now)
    return LiveCountdownChange::makeReplace(*wanted);
  // Keeping the current showFrom stops a visible countdown from jumping; if everything else also
  // matches, nothing needs doing.
  LiveCountdownContent updated = *wanted;
  updated.showFrom = current->showFrom;
  if (updated == *current)
    return LiveCountdownChange::makeNone();
  return LiveCountdownChange::makeUpdate(std::move(updated));
}

}  // namespace pondrel::LiveCountdown
