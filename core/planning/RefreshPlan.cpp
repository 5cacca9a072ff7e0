#include "core/planning/RefreshPlan.h"

#include "core/planning/AlertPlanner.h"
#include "core/planning/AutoJoin.h"
#include "core/planning/StaleTakeover.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace pondrel {

namespace {

using LiveIDs = std::unordered_set<std::string_view>;

std::set<std::string> keptIf(const std::set<std::string>& ids, const auto& isLive) {
  std::set<std::string> kept;
  for (const std::string& id : ids)
    if (isLive(id))
      kept.insert(kept.end(), id);
  return kept;
}

/// The event of `candidates` that starts first; the earlier one in the list wins a tie.
const MeetingEvent* earliestStart(const std::vector<const MeetingEvent*>& candidates) {
  const MeetingEvent* earliest = nullptr;
  for (const MeetingEvent* event : candidates)
    if (!earliest || event->start < earliest->start)
      earliest = event;
  return earliest;
}

/// The events whose heads-up banners can matter to this refresh. Only the due banners and the earliest future one are used, and a
/// banner never fires more than the longest lead before its meeting; so once a full-screen
/// alert lies ahead, the meetings starting more than that lead after it cannot change
/// anything. Planning banners for them all is most of a refresh's work in a busy calendar.
std::vector<const MeetingEvent*> headsUpCandidates(const std::vector<MeetingEvent>& events,
                                                   const std::vector<PlannedAlertRef>& planned,
                                                   const AlertSettings& settings, Date now) {
  std::vector<const MeetingEvent*> candidates;
  if (settings.headsUpSeconds.empty())
    return candidates;
  std::optional<Date> firstAhead;
  for (const PlannedAlertRef& alert : planned)
    if (alert.fireDate > now && (!firstAhead || alert.fireDate < *firstAhead))
      firstAhead = alert.fireDate;
  const int longestLead = *std::max_element(settings.headsUpSeconds.begin(), settings.headsUpSeconds.end());
  for (const MeetingEvent& event : events)
    if (!firstAhead || (event.start > now && event.start - static_cast<double>(longestLead) <= *firstAhead))
      candidates.push_back(&event);
  return candidates;
}

void markDone(AlertMemory::Remembered& memory, const std::string& id) {
  memory.handled.insert(id);
  memory.snoozedUntil.erase(id);
}

}  // namespace

std::string RefreshPlan::Takeover::id() const {
  switch (kind) {
  case Kind::meeting:
    return meeting ? meeting->id : std::string();
  case Kind::timer:
    return quickTimerID;
  case Kind::attention:
    return attention ? attention->id : std::string();
  }
  return {};
}

bool RefreshPlan::pauseEnded(const AlertSettings& settings, Date now) {
  return settings.pausedUntil && *settings.pausedUntil <= now;
}

RefreshPlan RefreshPlan::make(const std::vector<MeetingEvent>& events, const AlertSettings& settings,
                              const AlertMemory::Remembered& memory, const WaitingList& attention,
                              const FocusRule& rule, const std::function<bool()>& isSharing, Date now,
                              const Calendar& calendar, const Session& session) {
  RefreshPlan plan;
  AlertMemory::Remembered& remembered = plan.memory;

  // What is over is forgotten. The table of live ids is built at the first question only:
  // the ids asked about are few and often none, and the table of a busy calendar is much of
  // a refresh's work.
  std::optional<LiveIDs> liveIDs;
  auto isLiveEvent = [&](std::string_view id) {
    if (!liveIDs) {
      liveIDs.emplace();
      liveIDs->reserve(events.size());
      for (const MeetingEvent& event : events)
        if (event.end > now)
          liveIDs->insert(event.id);
    }
    return liveIDs->contains(id);
  };
  AlertMemory::Kept kept = AlertMemory::forget(memory.handled, memory.snoozedUntil, memory.knownEnds, events, now);
  remembered.handled = std::move(kept.handled);
  remembered.snoozedUntil = std::move(kept.snoozedUntil);
  remembered.knownEnds = std::move(kept.knownEnds);
  plan.autoJoinPassedOver =
      keptIf(session.autoJoinPassedOver, [&](const std::string& id) { return isLiveEvent(id); });

  AlertSettings pruned = settings;
  if (pruned.forgetFinishedMutes(now))
    plan.settingsWithoutFinishedMutes = std::move(pruned);

  for (const MeetingEvent& event : events)
    if (event.end > now && settings.includes(event))
      plan.upcoming.push_back(&event);

  plan.waiting.queue = attention.queue;
  plan.waiting.queue.expire(now);
  const std::vector<AttentionAlert>& waiting = plan.waiting.queue.waiting();

  // A takeover showing what is no longer current closes.
  bool showing = session.takeoverShowing;
  const std::set<std::string> noIDs;
  const std::set<std::string>* showingMeetingIDs = &session.showingMeetingIDs;
  if (showing) {
    if (!session.showingMeetingIDs.empty() && StaleTakeover::meetingIsOver(session.showingMeetingEnds, now)) {
      remembered.handled.insert(session.showingMeetingIDs.begin(), session.showingMeetingIDs.end());
      plan.staleClose = StaleClose::meeting;
      showingMeetingIDs = &noIDs;
      showing = false;
    } else if (StaleTakeover::attentionIsGone(session.showingAttentionID, waiting)) {
      plan.staleClose = StaleClose::attention;
      showing = false;
    }
  }

  // Held notices and shown banners are forgotten once nothing they name is live: besides the
  // live events, the waiting alerts, the remembered meetings that have not ended, and the
  // running quick timer.
  auto isLive = [&](std::string_view id) {
    if (isLiveEvent(id))
      return true;
    if (session.quickTimer && id == quickTimerID)
      return true;
    if (auto known = remembered.knownEnds.find(std::string(id));
        known != remembered.knownEnds.end() && known->second > now)
      return true;
    return std::any_of(waiting.begin(), waiting.end(), [&](const AttentionAlert& alert) { return alert.id == id; });
  };
  plan.heldNotified = keptIf(session.heldNotified, isLive);
  plan.showDespiteSharing = keptIf(session.showDespiteSharing, isLive);
  // A heads-up key is the event id, "|" and the lead; an id may itself hold "|", so every
  // "|" of the key is tried as the separator.
  for (const std::string& key : memory.shownHeadsUps) {
    for (std::size_t bar = key.find('|'); bar != std::string::npos; bar = key.find('|', bar + 1)) {
      if (isLive(std::string_view(key).substr(0, bar))) {
        remembered.shownHeadsUps.insert(key);
        break;
      }
    }
  }

  // The automatic join.
  if (rule.meetings != FocusRule::Meetings::off) {
    plan.autoJoinRuns = true;
    AutoJoinPlan joining =
        AutoJoin::plan(events, settings, now, remembered.handled, plan.autoJoinPassedOver, calendar);
    for (const MeetingEvent& event : joining.passedOver)
      plan.autoJoinPassedOver.insert(event.id);
    if (joining.join && joining.join->joinLink) {
      markDone(remembered, joining.join->id);
      if (showing && showingMeetingIDs->contains(joining.join->id)) {
        plan.autoJoinClosesTakeover = true;
        showing = false;
      }
      plan.autoJoin = std::move(joining.join);
    }
    plan.autoJoinWake = joining.nextStart;
  }

  // Planning.
  plan.planned = AlertPlanner::planRefs(events, settings, now, remembered.snoozedUntil, remembered.handled, calendar);

  for (const std::string& id : attention.linkAlertIDs)
    if (std::any_of(waiting.begin(), waiting.end(), [&](const AttentionAlert& alert) { return alert.id == id; }))
      plan.waiting.linkAlertIDs.insert(plan.waiting.linkAlertIDs.end(), id);
  const std::set<std::string>& linkIDs = plan.waiting.linkAlertIDs;
  const std::optional<AttentionQueue::Next> nextAttention =
      plan.waiting.queue.next(now, settings.pausedUntil, [&](const AttentionAlert& alert) {
        return settings.attentionAlertsEnabled || linkIDs.contains(alert.id);
      });

  plan.headsUps = AlertPlanner::headsUpRefs(headsUpCandidates(events, plan.planned, settings, now), settings, now,
                                            remembered.shownHeadsUps, remembered.handled, calendar);

  // What is due and how each is shown.
  const MeetingEvent* dueMeeting = nullptr;
  std::vector<const MeetingEvent*> bannerOnly;
  for (const PlannedAlertRef& alert : plan.planned) {
    if (alert.fireDate > now)
      continue;
    DueAlert& due = plan.due.emplace_back(DueAlert{alert.event, Shown::later});
    if (rule.meetings == FocusRule::Meetings::off) {
      due.shown = Shown::silenced;
    } else if (rule.meetings == FocusRule::Meetings::bannerOnly || alert.style != CalendarAlertStyle::fullScreen) {
      due.shown = Shown::banner;
      bannerOnly.push_back(alert.event);
    } else if (!dueMeeting) {
      due.shown = Shown::takeover;
      dueMeeting = alert.event;
    }
  }
  std::vector<MeetingCompanion> companions =
      dueMeeting ? DoubleBooking::companions(*dueMeeting, events, settings, remembered.handled, now)
                 : std::vector<MeetingCompanion>{};

  std::optional<AttentionAlert> dueAttention;
  if (rule.questions == FocusRule::Questions::takeOver && nextAttention && nextAttention->fireDate <= now)
    dueAttention = nextAttention->alert;

  std::vector<const MeetingEvent*> dueHeadsUps;
  for (const PlannedHeadsUpRef& headsUp : plan.headsUps)
    if (headsUp.fireDate <= now)
      dueHeadsUps.push_back(headsUp.event);

  const bool timerFinished = session.quickTimer && session.quickTimer->endsAt <= now;

  // Holding back while the screen is shared. The detector is slow, so it is asked only when
  // its answer matters, and only once.
  std::optional<bool> sharingAnswer;
  auto sharingNow = [&] {
    if (!sharingAnswer)
      sharingAnswer = isSharing();
    return *sharingAnswer;
  };
  const bool somethingDue = dueMeeting || dueAttention || !dueHeadsUps.empty() || timerFinished || !bannerOnly.empty();
  plan.sharing = settings.holdWhileSharing && somethingDue && sharingNow();
  auto heldBack = [&](const std::string& id) { return plan.sharing && !plan.showDespiteSharing.contains(id); };
  const bool meetingHeld = dueMeeting && heldBack(dueMeeting->id);
  const bool attentionHeld = dueAttention && heldBack(dueAttention->id);
  const bool timerHeld = timerFinished && heldBack(quickTimerID);
  plan.holding = meetingHeld || attentionHeld || timerHeld;

  if (showing) {
    plan.takeoverStays = true;
    for (DueAlert& due : plan.due)
      due.shown = Shown::later;
    return plan;
  }

  // Presentation.
  for (const DueAlert& due : plan.due)
    if (due.shown == Shown::silenced || due.shown == Shown::banner)
      markDone(remembered, due.event->id);

  if (!bannerOnly.empty() && !dueMeeting)
    plan.meetingBanner = earliestStart(bannerOnly);

  if (!dueHeadsUps.empty()) {
    for (const PlannedHeadsUpRef& headsUp : plan.headsUps)
      if (headsUp.fireDate <= now)
        remembered.shownHeadsUps.insert(headsUp.key);
    if (!plan.sharing && rule.meetings != FocusRule::Meetings::off && !dueMeeting && bannerOnly.empty())
      plan.headsUp = earliestStart(dueHeadsUps);
  }

  if (dueMeeting) {
    plan.takeover = Takeover{Takeover::Kind::meeting, meetingHeld, dueMeeting, std::move(companions), {}};
    if (meetingHeld)
      for (DueAlert& due : plan.due)
        if (due.event == dueMeeting)
          due.shown = Shown::held;
  } else if (timerFinished) {
    plan.takeover = Takeover{Takeover::Kind::timer, timerHeld, nullptr, {}, {}};
  } else if (dueAttention) {
    plan.takeover = Takeover{Takeover::Kind::attention, attentionHeld, nullptr, {}, std::move(dueAttention)};
  }
  if (plan.takeover && !plan.takeover->held)
    return plan;

  plan.quiet = true;
  if (std::optional<DailyPreview::Content> preview =
          DailyPreview::content(events, settings, now, session.lastPreviewDay, calendar)) {
    plan.dailyPreview =
        settings.holdWhileSharing && sharingNow() ? preview->withoutTitles() : std::move(*preview);
    plan.dailyPreviewDay = DailyPreview::dayKey(now, calendar);
  }

  // Next wake.
  auto consider = [&](Date candidate) {
    if (candidate > now && (!plan.wake || candidate < *plan.wake))
      plan.wake = candidate;
  };
  for (const PlannedAlertRef& alert : plan.planned)
    consider(alert.fireDate);
  for (const PlannedHeadsUpRef& headsUp : plan.headsUps)
    consider(headsUp.fireDate);
  if (nextAttention)
    consider(nextAttention->fireDate);
  if (session.quickTimer)
    consider(session.quickTimer->endsAt);
  if (std::optional<Date> preview = DailyPreview::nextWake(settings, now, session.lastPreviewDay, calendar))
    consider(*preview);
  if (plan.holding && (!plan.wake || *plan.wake > now + heldWakeSeconds))
    plan.wake = now + heldWakeSeconds;
  return plan;
}

}  // namespace pondrel
