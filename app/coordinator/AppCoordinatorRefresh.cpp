#include "app/coordinator/AppCoordinator.h"

#include "app/menubar/MenuBarState.h"
#include "core/planning/AlertPlanner.h"
#include "core/planning/DailyPreview.h"
#include "core/planning/DoubleBooking.h"

#include <QPointer>

#include <algorithm>

namespace pondrel {

namespace {

/// The event of `candidates` that starts first; the earlier one in the list wins a tie.
const MeetingEvent* earliestStart(const std::vector<const MeetingEvent*>& candidates) {
  const MeetingEvent* earliest = nullptr;
  for (const MeetingEvent* event : candidates)
    if (!earliest || event->start < earliest->start)
      earliest = event;
  return earliest;
}

/// The events whose heads-up banners can matter to this refresh. Only the due banners and
/// the earliest future one are used, and a banner never fires more than the longest lead
/// before its meeting; so once a full-screen alert lies ahead, the meetings starting more
/// than that lead after it cannot change anything. Planning banners for them all is most of
/// a refresh's work in a busy calendar.
std::vector<MeetingEvent> headsUpCandidates(const std::vector<MeetingEvent>& events,
                                            const std::vector<PlannedAlert>& planned, const AlertSettings& settings,
                                            Date now) {
  if (settings.headsUpSeconds.empty())
    return {};
  std::optional<Date> firstAhead;
  for (const PlannedAlert& alert : planned)
    if (alert.fireDate > now && (!firstAhead || alert.fireDate < *firstAhead))
      firstAhead = alert.fireDate;
  if (!firstAhead)
    return events;
  const int longestLead = *std::max_element(settings.headsUpSeconds.begin(), settings.headsUpSeconds.end());
  std::vector<MeetingEvent> candidates;
  for (const MeetingEvent& event : events)
    if (event.start > now && event.start - static_cast<double>(longestLead) <= *firstAhead)
      candidates.push_back(event);
  return candidates;
}

}  // namespace

void AppCoordinator::refresh() {
  const Date now = this->now();
  const AlertSettings settings = this->settings();

  // A pause that ran out is cleared; the store's change notice brings the next refresh.
  if (settings.pausedUntil && *settings.pausedUntil <= now) {
    AlertSettings resumed = settings;
    resumed.pausedUntil.reset();
    store_.setSettings(std::move(resumed));
    return;
  }

  const bool hasAccess = calendarSource().hasAccess();
  const std::vector<MeetingEvent> events =
      hasAccess ? calendarSource().events(now - eventsBeforeSeconds, now + eventsAfterSeconds)
                : std::vector<MeetingEvent>{};

  const LiveIDs live = liveIDs(events, now);
  forgetFinished(events, live, now);

  AlertSettings pruned = settings;
  if (pruned.forgetFinishedMutes(now))
    store_.setSettings(std::move(pruned));

  upcoming_.clear();
  for (const MeetingEvent& event : events)
    if (event.end > now && settings.includes(event))
      upcoming_.push_back(event);
  services_.widgetFeed->update(upcoming_, hasAccess, settings.pausedUntil, now);

  AttentionQueue expired = attention_;
  expired.expire(now);
  setAttention(std::move(expired));

  closeStaleTakeover(now);
  forgetHeld(live, now);
  runAutoJoin(events, settings, now);

  // Planning.
  const Calendar& calendar = this->calendar();
  const std::vector<PlannedAlert> planned =
      AlertPlanner::plan(events, settings, now, snoozedUntil_, handled_, calendar);

  std::set<std::string> linkIDs;
  for (const AttentionAlert& alert : attention_.waiting())
    if (linkAlertIDs_.contains(alert.id))
      linkIDs.insert(alert.id);
  setLinkAlertIDs(std::move(linkIDs));

  const std::optional<AttentionQueue::Next> nextAttention =
      attention_.next(now, settings.pausedUntil, [&](const AttentionAlert& alert) {
        return settings.attentionAlertsEnabled || linkAlertIDs_.contains(alert.id);
      });
  const std::vector<PlannedHeadsUp> headsUps = AlertPlanner::headsUps(
      headsUpCandidates(events, planned, settings, now), settings, now, shownHeadsUps_, handled_, calendar);
  const FocusRule rule = services_.focus->rule();

  std::vector<PlannedAlert> due;
  for (const PlannedAlert& alert : planned)
    if (alert.fireDate <= now)
      due.push_back(alert);

  std::vector<const MeetingEvent*> silenced;
  std::vector<PlannedAlert> styled;
  if (rule.meetings == FocusRule::Meetings::off) {
    for (const PlannedAlert& alert : due)
      silenced.push_back(&alert.event);
  } else {
    styled = due;
    if (rule.meetings == FocusRule::Meetings::bannerOnly)
      for (PlannedAlert& alert : styled)
        alert.style = CalendarAlertStyle::bannerOnly;
  }

  const MeetingEvent* dueMeeting = nullptr;
  std::vector<const MeetingEvent*> bannerOnly;
  for (const PlannedAlert& alert : styled) {
    if (alert.style == CalendarAlertStyle::fullScreen) {
      if (!dueMeeting)
        dueMeeting = &alert.event;
    } else {
      bannerOnly.push_back(&alert.event);
    }
  }
  const std::vector<MeetingCompanion> companions =
      dueMeeting ? DoubleBooking::companions(*dueMeeting, events, settings, handled_, now)
                 : std::vector<MeetingCompanion>{};

  std::optional<AttentionAlert> dueAttention;
  if (rule.questions == FocusRule::Questions::takeOver && nextAttention && nextAttention->fireDate <= now)
    dueAttention = nextAttention->alert;

  std::vector<const PlannedHeadsUp*> dueHeadsUps;
  for (const PlannedHeadsUp& headsUp : headsUps)
    if (headsUp.fireDate <= now)
      dueHeadsUps.push_back(&headsUp);

  const bool timerFinished = quickTimer_ && quickTimer_->endsAt <= now;

  // Holding back while the screen is shared. The detector is slow, so it is asked only when
  // its answer matters, and only once.
  const bool somethingDue = dueMeeting || dueAttention || !dueHeadsUps.empty() || timerFinished || !bannerOnly.empty();
  const bool sharing = settings.holdWhileSharing && somethingDue && services_.screenShare->isSharing();
  const bool meetingHeld = sharing && dueMeeting && !showDespiteSharing_.contains(dueMeeting->id);
  const bool attentionHeld = sharing && dueAttention && !showDespiteSharing_.contains(dueAttention->id);
  const bool timerHeld = sharing && timerFinished && !showDespiteSharing_.contains(quickTimerID);
  const bool somethingHeld = meetingHeld || attentionHeld || timerHeld;

  // Menu bar.
  MenuBarState state;
  state.upcoming.assign(upcoming_.begin(), upcoming_.begin() + std::min(upcoming_.size(), menuBarMeetings));
  state.waiting = attention_.waiting();
  state.pausedUntil = settings.pausedUntil;
  state.hasCalendarAccess = hasAccess;
  state.holdingForSharing = somethingHeld && !services_.takeover->isShowing();
  state.timerEndsAt = quickTimer_ ? std::optional<Date>(quickTimer_->endsAt) : std::nullopt;
  state.calendarProblem = signInProblem();
  services_.menuBar->update(state);

  alertTimer_.reset();
  if (services_.takeover->isShowing())
    return;

  // Presentation.
  std::vector<std::string> settled;
  for (const MeetingEvent* event : silenced)
    settled.push_back(event->id);
  for (const MeetingEvent* event : bannerOnly)
    settled.push_back(event->id);
  if (!settled.empty())
    markDone(settled);

  if (!bannerOnly.empty() && !dueMeeting)
    showMeetingBanner(*earliestStart(bannerOnly), sharing, settings);

  if (!dueHeadsUps.empty()) {
    std::set<std::string> shown = shownHeadsUps_;
    std::vector<const MeetingEvent*> headsUpEvents;
    for (const PlannedHeadsUp* headsUp : dueHeadsUps) {
      shown.insert(headsUp->key());
      headsUpEvents.push_back(&headsUp->event);
    }
    setShownHeadsUps(std::move(shown));
    if (!sharing && rule.meetings != FocusRule::Meetings::off && !dueMeeting && bannerOnly.empty())
      showHeadsUp(*earliestStart(headsUpEvents), settings);
  }

  bool presented = false;
  if (dueMeeting) {
    if (meetingHeld) {
      notifyHeld(BannerContent::heldMeeting(*dueMeeting), dueMeeting->id, settings);
    } else {
      present(*dueMeeting, companions, settings);
      presented = true;
    }
  } else if (timerFinished) {
    if (timerHeld) {
      notifyHeld(BannerContent::heldTimer(), quickTimerID, settings);
    } else {
      present(*quickTimer_, settings);
      presented = true;
    }
  } else if (dueAttention) {
    if (attentionHeld) {
      notifyHeld(BannerContent::heldWaiting(), dueAttention->id, settings);
    } else {
      present(*dueAttention, settings);
      presented = true;
    }
  }
  if (presented)
    return;

  tellAboutExpiredSignIns();
  showDailyPreviewIfDue(events, settings, now);

  // Next wake.
  std::optional<Date> wake;
  auto consider = [&](Date candidate) {
    if (candidate > now && (!wake || candidate < *wake))
      wake = candidate;
  };
  for (const PlannedAlert& alert : planned)
    consider(alert.fireDate);
  for (const PlannedHeadsUp& headsUp : headsUps)
    consider(headsUp.fireDate);
  if (nextAttention)
    consider(nextAttention->fireDate);
  if (quickTimer_)
    consider(quickTimer_->endsAt);
  if (auto preview = DailyPreview::nextWake(settings, now, lastPreviewDay(), this->calendar()))
    consider(*preview);
  if (somethingHeld && (!wake || *wake > now + heldWakeSeconds))
    wake = now + heldWakeSeconds;
  if (wake)
    armAlertTimer(*wake);
}

void AppCoordinator::armAlertTimer(Date wake) {
  QPointer<AppCoordinator> self(this);
  alertTimer_ = services_.scheduler->at(wake, alertTimerToleranceSeconds, [self] {
    if (self)
      self->refresh();
  });
}

}  // namespace pondrel
