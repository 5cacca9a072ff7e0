/*
 * Makes one RefreshPlan from the events, settings, memory, waiting list, Focus rule and session.
 * `make` gathers the inputs into PlanInputs and runs a RefreshPlanner, whose `run` calls its steps
 * in a fixed order. Each step writes into the plan and into fields that later steps read, such as
 * the due meeting, the due heads-ups and the hold flags. The plan's memory starts at its default
 * and is rebuilt from the inputs' memory. Two answers are computed lazily and cached for the rest
 * of the refresh: the table of live event ids and the sharing detector's answer.
 */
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

// Ids come from a sorted set and are visited in order, so inserting with the end hint always
// places each kept id at the end.
std::set<std::string> keptIf(const std::set<std::string>& ids, const auto& isLive) {
  std::set<std::string> kept;
  for (const std::string& id : ids)
    if (isLive(id))
      kept.insert(kept.end(), id);
  return kept;
}

/// The event of `candidates` that starts first; the earlier one in the list wins a tie.
const MeetingEvent* earliestStart(const std::vector<const MeetingEvent*>& candidates) {
  // Returns null for an empty list; the callers pass only non-empty lists.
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
  // Without heads-up leads there are no banners to plan. Checking this first also guards
  // `max_element` below from an empty range.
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

// Clearing the snooze as well keeps a settled alert from being planned again from its snooze time.
void markDone(AlertMemory::Remembered& memory, const std::string& id) {
  memory.handled.insert(id);
  memory.snoozedUntil.erase(id);
}

/// What one refresh is planned from.
struct PlanInputs {
  // All references to the arguments of `make`; a PlanInputs lives only for that call.
  const std::vector<MeetingEvent>& events;
  const AlertSettings& settings;
  const AlertMemory::Remembered& memory;
  const WaitingList& attention;
  const FocusRule& rule;
  const std::function<bool()>& isSharing;
  Date now;
  const Calendar& calendar;
  const RefreshPlan::Session& session;
};

/// Fills one plan from its inputs, step by step in the order the steps depend on each other;
/// what one step finds and a later one needs is kept between them.
class RefreshPlanner {
public:
  // `remembered_` refers to `plan.memory`, so the steps edit the plan's memory in place.
  RefreshPlanner(const PlanInputs& in, RefreshPlan& plan) : in_(in), plan_(plan), remembered_(plan.memory) {}

  // The order is required. `isLive` reads the forgotten memory and the expired queue. Auto-join
  // marks its meeting handled before alerts are planned. Heads-up candidates depend on the planned
  // alerts.
  void run() {
    forgetWhatIsOver();
    listWhatIsCurrent();
    closeStaleTakeover();
    forgetNoticesOfWhatIsGone();
    runAutoJoin();
    planAlerts();
    sortOutWhatIsDue();
    holdBackWhileSharing();
    // While a takeover stays up, nothing else is presented and no wake is set.
    if (showing_) {
      keepTakeoverOnScreen();
      return;
    }
    present();
    // An unheld takeover ends the refresh without a preview or a wake. A held one goes on, so its
    // wake can carry the short recheck.
    if (plan_.takeover && !plan_.takeover->held)
      return;
    showWhatWaitsForQuiet();
    setNextWake();
  }

private:
  using Shown = RefreshPlan::Shown;
  using Takeover = RefreshPlan::Takeover;

  bool isLiveEvent(std::string_view id);
  bool isLive(std::string_view id);
  bool sharingNow();
  // Reads the plan's copy of the queue, which is filled only by `listWhatIsCurrent`.
  const std::vector<AttentionAlert>& waiting() const { return plan_.waiting.queue.waiting(); }

  void forgetWhatIsOver();
  void listWhatIsCurrent();
  void closeStaleTakeover();
  void forgetNoticesOfWhatIsGone();
  void runAutoJoin();
  void planAlerts();
  void sortOutWhatIsDue();
  void holdBackWhileSharing();
  void keepTakeoverOnScreen();
  void present();
  void showWhatWaitsForQuiet();
  void setNextWake();

  const PlanInputs& in_;
  RefreshPlan& plan_;
  AlertMemory::Remembered& remembered_;

  // Views into the ids of `in_.events`, valid for as long as the refresh runs.
  std::optional<LiveIDs> liveIDs_;
  bool showing_ = false;
  std::optional<AttentionQueue::Next> nextAttention_;
  const MeetingEvent* dueMeeting_ = nullptr;
  std::vector<const MeetingEvent*> bannerOnly_;
  std::vector<MeetingCompanion> companions_;
  std::optional<AttentionAlert> dueAttention_;
  std::vector<const MeetingEvent*> dueHeadsUps_;
  bool timerFinished_ = false;
  std::optional<bool> sharingAnswer_;
  bool meetingHeld_ = false;
  bool attentionHeld_ = false;
  bool timerHeld_ = false;
};

// The table of live ids is built at the first question only: the ids asked about are few
// and often none, and the table of a busy calendar is much of a refresh's work.
bool RefreshPlanner::isLiveEvent(std::string_view id) {
  if (!liveIDs_) {
    liveIDs_.emplace();
    liveIDs_->reserve(in_.events.size());
    for (const MeetingEvent& event : in_.events)
      if (event.end > in_.now)
        liveIDs_->insert(event.id);
  }
  return liveIDs_->contains(id);
}

// An id is live while what it names is: a live event, a waiting alert, a remembered meeting
// that has not ended, or the running quick timer.
bool RefreshPlanner::isLive(std::string_view id) {
  // A remembered end is checked as well, so a meeting that has dropped out of the events still
  // counts until its known end.
  if (isLiveEvent(id))
    return true;
  if (in_.session.quickTimer && id == RefreshPlan::quickTimerID)
    return true;
  if (auto known = remembered_.knownEnds.find(std::string(id));
      known != remembered_.knownEnds.end() && known->second > in_.now)
    return true;
  const std::vector<AttentionAlert>& alerts = waiting();
  return std::any_of(alerts.begin(), alerts.end(), [&](const AttentionAlert& alert) { return alert.id == id; });
}

// The detector is slow, so it is asked only when its answer matters, and only once.
bool RefreshPlanner::sharingNow() {
  if (!sharingAnswer_)
    sharingAnswer_ = in_.isSharing();
  return *sharingAnswer_;
}

void RefreshPlanner::forgetWhatIsOver() {
  const AlertMemory::Remembered& memory = in_.memory;
  // Rebuilds handled, snoozes and known ends from the inputs' memory. Entries whose meetings are
  // over are dropped.
  AlertMemory::Kept kept =
      AlertMemory::forget(memory.handled, memory.snoozedUntil, memory.knownEnds, in_.events, in_.now);
  remembered_.handled = std::move(kept.handled);
  remembered_.snoozedUntil = std::move(kept.snoozedUntil);
  remembered_.knownEnds = std::move(kept.knownEnds);
  plan_.autoJoinPassedOver =
      keptIf(in_.session.autoJoinPassedOver, [&](const std::string& id) { return isLiveEvent(id); });

  // The copy reaches the plan only when a mute was actually removed; otherwise
  // `settingsWithoutFinishedMutes` stays empty.
  AlertSettings pruned = in_.settings;
  if (pruned.forgetFinishedMutes(in_.now))
    plan_.settingsWithoutFinishedMutes = std::move(pruned);
}

void RefreshPlanner::listWhatIsCurrent() {
  for (const MeetingEvent& event : in_.events)
    if (event.end > in_.now && in_.settings.includes(event))
      plan_.upcoming.push_back(&event);

  // The queue is copied, so expiring alerts here leaves the input unchanged.
  plan_.waiting.queue = in_.attention.queue;
  plan_.waiting.queue.expire(in_.now);
}

// A takeover showing what is no longer current closes.
void RefreshPlanner::closeStaleTakeover() {
  const RefreshPlan::Session& session = in_.session;
  showing_ = session.takeoverShowing;
  if (!showing_)
    return;
  // When every meeting on the takeover has ended, all of those ids are marked handled and the
  // takeover closes. An empty id set means no meeting is shown, so this check is skipped.
  if (!session.showingMeetingIDs.empty() && StaleTakeover::meetingIsOver(session.showingMeetingEnds, in_.now)) {
    remembered_.handled.insert(session.showingMeetingIDs.begin(), session.showingMeetingIDs.end());
    plan_.staleClose = RefreshPlan::StaleClose::meeting;
    showing_ = false;
  } else if (StaleTakeover::attentionIsGone(session.showingAttentionID, waiting())) {
    plan_.staleClose = RefreshPlan::StaleClose::attention;
    showing_ = false;
  }
}

// Held notices and shown banners are forgotten once nothing they name is live.
void RefreshPlanner::forgetNoticesOfWhatIsGone() {
  auto live = [&](std::string_view id) { return isLive(id); };
  plan_.heldNotified = keptIf(in_.session.heldNotified, live);
  plan_.showDespiteSharing = keptIf(in_.session.showDespiteSharing, live);
  // A heads-up key is the event id, "|" and the lead; an id may itself hold "|", so every
  // "|" of the key is tried as the separator.
  for (const std::string& key : in_.memory.shownHeadsUps) {
    // For the key "a|b|600", "a" is tried first, then "a|b". The key is kept as soon as one prefix
    // is live.
    for (std::size_t bar = key.find('|'); bar != std::string::npos; bar = key.find('|', bar + 1)) {
      if (isLive(std::string_view(key).substr(0, bar))) {
        remembered_.shownHeadsUps.insert(key);
        break;
      }
    }
  }
}

void RefreshPlanner::runAutoJoin() {
  // With meetings off, nothing is joined and `autoJoinRuns` stays false.
  if (in_.rule.meetings == FocusRule::Meetings::off)
    return;
  plan_.autoJoinRuns = true;
  AutoJoinPlan joining =
      AutoJoin::plan(in_.events, in_.settings, in_.now, remembered_.handled, plan_.autoJoinPassedOver, in_.calendar);
  // Passed-over meetings are recorded so they are not offered for joining again.
  for (const MeetingEvent& event : joining.passedOver)
    plan_.autoJoinPassedOver.insert(event.id);
  // A meeting is joined only when it has a link. Marking it done keeps `planAlerts` from alerting
  // it. If it is on the takeover now, that takeover closes.
  if (joining.join && joining.join->joinLink) {
    markDone(remembered_, joining.join->id);
    if (showing_ && in_.session.showingMeetingIDs.contains(joining.join->id)) {
      plan_.autoJoinClosesTakeover = true;
      showing_ = false;
    }
    plan_.autoJoin = std::move(joining.join);
  }
  plan_.autoJoinWake = joining.nextStart;
}

void RefreshPlanner::planAlerts() {
  const AlertSettings& settings = in_.settings;
  // Uses the memory after forgetting and after auto-join, so handled and joined meetings are left
  // out.
  plan_.planned = AlertPlanner::planRefs(in_.events, settings, in_.now, remembered_.snoozedUntil, remembered_.handled,
                                         in_.calendar);

  const std::vector<AttentionAlert>& alerts = waiting();
  // A link id is kept only while its alert is still waiting after expiry.
  for (const std::string& id : in_.attention.linkAlertIDs)
    if (std::any_of(alerts.begin(), alerts.end(), [&](const AttentionAlert& alert) { return alert.id == id; }))
      plan_.waiting.linkAlertIDs.insert(plan_.waiting.linkAlertIDs.end(), id);
  const std::set<std::string>& linkIDs = plan_.waiting.linkAlertIDs;
  // A link alert passes the filter even when attention alerts are turned off.
  nextAttention_ = plan_.waiting.queue.next(in_.now, settings.pausedUntil, [&](const AttentionAlert& alert) {
    return settings.attentionAlertsEnabled || linkIDs.contains(alert.id);
  });

  plan_.headsUps = AlertPlanner::headsUpRefs(headsUpCandidates(in_.events, plan_.planned, settings, in_.now), settings,
                                             in_.now, remembered_.shownHeadsUps, remembered_.handled, in_.calendar);
}

void RefreshPlanner::sortOutWhatIsDue() {
  const FocusRule& rule = in_.rule;
  for (const PlannedAlertRef& alert : plan_.planned) {
    if (alert.fireDate > in_.now)
      continue;
    // Each due alert starts as `later`. The first full-screen one in plan order becomes the
    // takeover, and any further full-screen ones stay `later`.
    RefreshPlan::DueAlert& due = plan_.due.emplace_back(RefreshPlan::DueAlert{alert.event, Shown::later});
    if (rule.meetings == FocusRule::Meetings::off) {
      due.shown = Shown::silenced;
    } else if (rule.meetings == FocusRule::Meetings::bannerOnly || alert.style != CalendarAlertStyle::fullScreen) {
      due.shown = Shown::banner;
      bannerOnly_.push_back(alert.event);
    } else if (!dueMeeting_) {
      due.shown = Shown::takeover;
      dueMeeting_ = alert.event;
    }
  }
  if (dueMeeting_)
    companions_ = DoubleBooking::companions(*dueMeeting_, in_.events, in_.settings, remembered_.handled, in_.now);

  // A waiting alert takes over only when the Focus rule allows it and its time has come.
  if (rule.questions == FocusRule::Questions::takeOver && nextAttention_ && nextAttention_->fireDate <= in_.now)
    dueAttention_ = nextAttention_->alert;

  for (const PlannedHeadsUpRef& headsUp : plan_.headsUps)
    if (headsUp.fireDate <= in_.now)
      dueHeadsUps_.push_back(headsUp.event);

  timerFinished_ = in_.session.quickTimer && in_.session.quickTimer->endsAt <= in_.now;
}

void RefreshPlanner::holdBackWhileSharing() {
  const bool somethingDue =
      dueMeeting_ || dueAttention_ || !dueHeadsUps_.empty() || timerFinished_ || !bannerOnly_.empty();
  // The `&&` chain calls the slow detector only when holding is on and something is due.
  plan_.sharing = in_.settings.holdWhileSharing && somethingDue && sharingNow();
  // An id the user chose to show anyway is never held back.
  auto heldBack = [&](const std::string& id) { return plan_.sharing && !plan_.showDespiteSharing.contains(id); };
  meetingHeld_ = dueMeeting_ && heldBack(dueMeeting_->id);
  attentionHeld_ = dueAttention_ && heldBack(dueAttention_->id);
  timerHeld_ = timerFinished_ && heldBack(RefreshPlan::quickTimerID);
  plan_.holding = meetingHeld_ || attentionHeld_ || timerHeld_;
}

// Nothing else is shown over the takeover, and what is due stays due.
void RefreshPlanner::keepTakeoverOnScreen() {
  // Banner and silenced alerts revert to `later` as well. `present` does not run, so they are not
  // marked done and stay due for the next refresh.
  plan_.takeoverStays = true;
  for (RefreshPlan::DueAlert& due : plan_.due)
    due.shown = Shown::later;
}

void RefreshPlanner::present() {
  // Only banner and silenced alerts are settled here; a takeover alert stays in memory as not yet
  // handled.
  for (const RefreshPlan::DueAlert& due : plan_.due)
    if (due.shown == Shown::silenced || due.shown == Shown::banner)
      markDone(remembered_, due.event->id);

  // Banner-only alerts are settled even when a full-screen meeting is due, but no banner is shown
  // then.
  if (!bannerOnly_.empty() && !dueMeeting_)
    plan_.meetingBanner = earliestStart(bannerOnly_);

  if (!dueHeadsUps_.empty()) {
    // Every due heads-up is recorded as shown even when none is displayed, because of sharing,
    // meetings turned off, or a takeover or banner taking its place. So none of them comes back
    // later.
    for (const PlannedHeadsUpRef& headsUp : plan_.headsUps)
      if (headsUp.fireDate <= in_.now)
        remembered_.shownHeadsUps.insert(headsUp.key);
    if (!plan_.sharing && in_.rule.meetings != FocusRule::Meetings::off && !dueMeeting_ && bannerOnly_.empty())
      plan_.headsUp = earliestStart(dueHeadsUps_);
  }

  // When several are due, a meeting wins over the timer, and the timer wins over a waiting alert.
  if (dueMeeting_) {
    plan_.takeover = Takeover{Takeover::Kind::meeting, meetingHeld_, dueMeeting_, std::move(companions_), {}};
    // A held meeting's due entry is marked `held`, so the coordinator shows the held banner in its
    // place.
    if (meetingHeld_)
      for (RefreshPlan::DueAlert& due : plan_.due)
        if (due.event == dueMeeting_)
          due.shown = Shown::held;
  } else if (timerFinished_) {
    plan_.takeover = Takeover{Takeover::Kind::timer, timerHeld_, nullptr, {}, {}};
  } else if (dueAttention_) {
    plan_.takeover = Takeover{Takeover::Kind::attention, attentionHeld_, nullptr, {}, std::move(dueAttention_)};
  }
}

// Nothing took over: the daily preview may show, without titles while the screen is shared.
void RefreshPlanner::showWhatWaitsForQuiet() {
  // Reached when nothing took over or the takeover is held.
  plan_.quiet = true;
  const Calendar& calendar = in_.calendar;
  std::optional<DailyPreview::Content> preview =
      DailyPreview::content(in_.events, in_.settings, in_.now, in_.session.lastPreviewDay, calendar);
  if (!preview)
    return;
  // May be the first call to the detector in this refresh; otherwise the cached answer is used.
  plan_.dailyPreview = in_.settings.holdWhileSharing && sharingNow() ? preview->withoutTitles() : std::move(*preview);
  plan_.dailyPreviewDay = DailyPreview::dayKey(in_.now, calendar);
}

void RefreshPlanner::setNextWake() {
  const Date now = in_.now;
  // Only times strictly after now count, and the earliest of them wins.
  auto consider = [&](Date candidate) {
    if (candidate > now && (!plan_.wake || candidate < *plan_.wake))
      plan_.wake = candidate;
  };
  for (const PlannedAlertRef& alert : plan_.planned)
    consider(alert.fireDate);
  for (const PlannedHeadsUpRef& headsUp : plan_.headsUps)
    consider(headsUp.fireDate);
  if (nextAttention_)
    consider(nextAttention_->fireDate);
  if (in_.session.quickTimer)
    consider(in_.session.quickTimer->endsAt);
  if (std::optional<Date> preview = DailyPreview::nextWake(in_.settings, now, in_.session.lastPreviewDay, in_.calendar))
    consider(*preview);
  // While something is held, the wake is at most `heldWakeSeconds` away. For example, with now at
  // 100 and the earliest wake at 400, the wake becomes 105.
  if (plan_.holding && (!plan_.wake || *plan_.wake > now + RefreshPlan::heldWakeSeconds))
    plan_.wake = now + RefreshPlan::heldWakeSeconds;
}

}  // namespace

// Gives the empty string when a meeting or attention takeover has no item.
std::string RefreshPlan::Takeover::id() const {
  switch (kind) {
  case Kind::meeting:
    return meeting ? meeting->id : std::string();
  case Kind::timer:
    return quickTimerID;
  case Kind::attention:
    return attention ? attention->id : std::string();
  }
  // Reached only for a value outside the enum.
  return {};
}

// False when no pause is set.
bool RefreshPlan::pauseEnded(const AlertSettings& settings, Date now) {
  return settings.pausedUntil && *settings.pausedUntil <= now;
}

RefreshPlan RefreshPlan::make(const std::vector<MeetingEvent>& events, const AlertSettings& settings,
                              const AlertMemory::Remembered& memory, const WaitingList& attention,
                              const FocusRule& rule, const std::function<bool()>& isSharing, Date now,
                              const Calendar& calendar, const Session& session) {
  // The planner fills `plan` in place; its pointers refer into `events`, so the returned plan must
  // not outlive them.
  RefreshPlan plan;
  const PlanInputs inputs{events, settings, memory, attention, rule, isSharing, now, calendar, session};
  RefreshPlanner(inputs, plan).run();
  return plan;
}

}  // namespace pondrel
