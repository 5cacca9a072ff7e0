/*
 * Keeps the coordinator's remembered ids in step with what is still going on and runs meeting
 * auto-join. liveIDs collects the ids of events that have not ended; forgetFinished and forgetHeld
 * take that set and filter each remembered id set through keptIf, writing saved sets back through
 * their setters. closeStaleTakeover dismisses a takeover whose meetings have ended or whose alert
 * no longer waits. runAutoJoin clears the previous auto-join timer before planning, so at most one
 * is armed, and arms a new one that refreshes at the next planned start.
 */
#include "app/coordinator/AppCoordinator.h"

#include "core/planning/AlertMemory.h"
#include "core/planning/AutoJoin.h"
#include "core/planning/StaleTakeover.h"

#include <QPointer>

#include <algorithm>
#include <string_view>

namespace pondrel {

namespace {

// Returns the ids that isLive accepts, in their sorted order; the end() hint fits because a set
// yields them already sorted. An empty input gives an empty set.
std::set<std::string> keptIf(const std::set<std::string>& ids, const auto& isLive) {
  std::set<std::string> kept;
  for (const std::string& id : ids)
    if (isLive(id))
      kept.insert(kept.end(), id);
  return kept;
}

}  // namespace

// An event stays live only while its end is after now, so one ending exactly at now is dropped.
// The reserve covers every event even though only some are kept.
AppCoordinator::LiveIDs AppCoordinator::liveIDs(const std::vector<MeetingEvent>& events, Date now) {
  LiveIDs live;
  live.reserve(events.size());
  for (const MeetingEvent& event : events)
    if (event.end > now)
      live.insert(event.id);
  return live;
}

void AppCoordinator::forgetFinished(const std::vector<MeetingEvent>& events, const LiveIDs& live, Date now) {
  // AlertMemory::forget decides which handled, snoozed and known-end records remain; each is
  // written back through its setter. Passed-over auto-join ids are kept only while their event is
  // live.
  AlertMemory::Kept kept = AlertMemory::forget(handled_, snoozedUntil_, knownEnds_, events, now);
  setHandled(std::move(kept.handled));
  setSnoozedUntil(std::move(kept.snoozedUntil));
  setKnownEnds(std::move(kept.knownEnds));
  autoJoinPassedOver_ = keptIf(autoJoinPassedOver_, [&](const std::string& id) { return live.contains(id); });
}

void AppCoordinator::closeStaleTakeover(Date now) {
  if (!services_.takeover->isShowing())
    return;
  // The ended meeting's ids are marked handled before the dismiss, so a later plan does not put
  // the same meeting up again. handled_ is copied because setHandled takes a whole new set.
  if (!showingMeetingIDs_.empty() && StaleTakeover::meetingIsOver(showingMeetingEnds_, now)) {
    std::set<std::string> handled = handled_;
    handled.insert(showingMeetingIDs_.begin(), showingMeetingIDs_.end());
    setHandled(std::move(handled));
    showingMeetingIDs_.clear();
    showingMeetingEnds_.clear();
    services_.takeover->dismiss();
    return;
  }
  // An attention takeover closes once its alert has left the waiting queue; the meeting branch
  // above returns first, so at most one dismiss happens per call.
  if (StaleTakeover::attentionIsGone(showingAttentionID_, attention_.waiting())) {
    showingAttentionID_.reset();
    services_.takeover->dismiss();
  }
}

void AppCoordinator::forgetHeld(const LiveIDs& liveEvents, Date now) {
  // Besides the live events: the waiting alerts, the remembered meetings that have not
  // ended, and the running quick timer.
  auto isLive = [&](std::string_view id) {
    if (liveEvents.contains(id))
      return true;
    if (quickTimer_ && id == quickTimerID)
      return true;
    // A remembered meeting counts until its known end is past; an end equal to now counts as over.
    if (auto known = knownEnds_.find(std::string(id)); known != knownEnds_.end() && known->second > now)
      return true;
    const auto& waiting = attention_.waiting();
    return std::any_of(waiting.begin(), waiting.end(), [&](const AttentionAlert& alert) { return alert.id == id; });
  };
  heldNotified_ = keptIf(heldNotified_, isLive);
  showDespiteSharing_ = keptIf(showDespiteSharing_, isLive);

  // A heads-up key is the event id, "|" and the lead; an id may itself hold "|", so every
  // "|" of the key is tried as the separator.
  std::set<std::string> kept;
  // For the key "a|b|10", "a" is tried first, then "a|b"; the key is kept as soon as one prefix is
  // live. A key with no "|" is never kept.
  for (const std::string& key : shownHeadsUps_) {
    for (std::size_t bar = key.find('|'); bar != std::string::npos; bar = key.find('|', bar + 1)) {
      if (isLive(std::string_view(key).substr(0, bar))) {
        kept.insert(key);
        break;
      }
    }
  }
  setShownHeadsUps(std::move(kept));
}

void AppCoordinator::runAutoJoin(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now) {
  autoJoinTimer_.reset();
  // With the focus rule turning meetings off, nothing is planned and the timer cleared above stays
  // cleared.
  if (services_.focus->rule().meetings == FocusRule::Meetings::off)
    return;

  AutoJoinPlan plan = AutoJoin::plan(events, settings, now, handled_, autoJoinPassedOver_, calendar());
  // Passed-over meetings are remembered so later plans receive them in autoJoinPassedOver_.
  for (const MeetingEvent& event : plan.passedOver)
    autoJoinPassedOver_.insert(event.id);

  if (plan.join && plan.join->joinLink) {
    const MeetingEvent& meeting = *plan.join;
    // A takeover already showing this meeting is closed before the join, since the meeting is
    // done.
    markDone({meeting.id});
    if (services_.takeover->isShowing() && showingMeetingIDs_.contains(meeting.id)) {
      showingMeetingIDs_.clear();
      showingMeetingEnds_.clear();
      services_.takeover->dismiss();
    }
    joinMeeting(meeting.joinLink->url);
  }

  if (plan.nextStart) {
    QPointer<AppCoordinator> self(this);
    // The QPointer makes a timer that fires after the coordinator is gone do nothing.
    autoJoinTimer_ = services_.scheduler->at(*plan.nextStart, 0, [self] {
      if (self)
        self->refresh();
    });
  }
}

}  // namespace pondrel
