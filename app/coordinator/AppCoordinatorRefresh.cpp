/*
 * Plans and carries out everything the app shows at a given moment. refresh reads the calendar and
 * settings, gathers the session state, and lets RefreshPlan::make decide; apply then carries the
 * plan out in a fixed order: saved state, the upcoming list, a stale takeover, auto-join, the
 * tray, then what goes on screen. refreshCause_ names the refresh in progress for the takeover
 * trace and is restored for nested calls. The alert timer and auto-join timer are cleared at each
 * apply and re-armed from the plan, each calling refresh again when it fires.
 */
#include "app/coordinator/AppCoordinator.h"

#include "app/localization/Wording.h"
#include "app/menubar/MenuBarState.h"
#include "core/planning/RefreshPlan.h"
#include "platform/system/Trace.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace pondrel {

// The scope guard restores the outer cause on every return, so a refresh started from inside this
// one logs its own cause and this one's later lines log it again. While holdingRefresh_ is set,
// the call only flags refreshHeld_ so the holder runs one refresh afterwards.
void AppCoordinator::refresh(const char* cause) {
  const char* outerCause = std::exchange(refreshCause_, cause);
  auto restoreCause = qScopeGuard([&] { refreshCause_ = outerCause; });
  if (holdingRefresh_) {
    refreshHeld_ = true;
    return;
  }
  const Date now = this->now();
  const AlertSettings settings = this->settings();

  // A pause that ran out is cleared; the store's change notice brings the next refresh.
  if (RefreshPlan::pauseEnded(settings, now)) {
    // Nothing is planned on this pass; the settings written here bring the next refresh.
    AlertSettings resumed = settings;
    resumed.pausedUntil.reset();
    store_.setSettings(std::move(resumed));
    return;
  }

  const bool hasAccess = calendarSource().hasAccess();
  // Held here as well as in `events_`: the plan points into it, and a refresh started while
  // this one is carried out replaces `events_`.
  CalendarProviding::EventList events;
  if (hasAccess)
    events = calendarSource().eventList(now - eventsBeforeSeconds, now + eventsAfterSeconds);
  // Without access, or without a list from the source, the plan gets an empty vector instead of a
  // null pointer.
  if (!events)
    events = std::make_shared<const std::vector<MeetingEvent>>();

  RefreshPlan::Session session;
  session.takeoverShowing = services_.takeover->isShowing();
  session.showingMeetingIDs = showing_.meetingIDs();
  session.showingMeetingEnds = showing_.meetingEnds();
  session.showingAttentionID = showing_.attentionID();
  session.quickTimer = quickTimer_;
  session.autoJoinPassedOver = autoJoinPassedOver_;
  session.heldNotified = heldNotified_;
  session.showDespiteSharing = showDespiteSharing_;
  session.lastPreviewDay = lastPreviewDay();

  bool sharingUnknown = false;
  // An unknown reading counts as sharing for this plan and is flagged, so the plan is thrown away
  // below.
  auto isSharing = [this, &sharingUnknown] {
    std::optional<bool> sharing = services_.screenShare->isSharing();
    sharingUnknown = sharingUnknown || !sharing;
    return sharing.value_or(true);
  };
  RefreshPlan plan = RefreshPlan::make(*events, settings, memory_, waiting_, services_.focus->rule(), isSharing, now,
                                       calendar(), session);
  // Nothing is shown on a guess about sharing: the reading on its way plans again.
  if (sharingUnknown) {
    // Returning before apply leaves everything as it was, including the timers armed by the last
    // apply.
    qCInfo(takeoverTrace) << "refresh for" << cause << "waits for a sharing reading";
    return;
  }
  apply(plan, events, settings, hasAccess, now);
}

// Copies the meetings out, since upcoming_ only points into the held event list.
std::vector<MeetingEvent> AppCoordinator::upcoming() const {
  std::vector<MeetingEvent> result;
  result.reserve(upcoming_.size());
  for (const MeetingEvent* event : upcoming_)
    result.push_back(*event);
  return result;
}

void AppCoordinator::apply(RefreshPlan& plan, CalendarProviding::EventList events, const AlertSettings& settings,
                           bool hasAccess, Date now) {
  keepState(plan);
  keepUpcoming(plan, std::move(events), settings, hasAccess, now);
  closeStaleTakeover(plan.staleClose);
  runAutoJoin(plan);
  updateMenuBar(plan, settings, hasAccess);

  // The alert timer is cleared before the branch, so when the takeover stays no alert timer is
  // armed by this refresh.
  alertTimer_.reset();
  if (plan.takeoverStays) {
    qCInfo(takeoverTrace) << "refresh for" << refreshCause_ << "leaves takeover" << showing_.current() << "on screen";
    return;
  }
  presentPlan(plan, settings);
  // When the plan is not quiet, the sign-in note, the daily preview and the alert timer are all
  // skipped.
  if (!plan.quiet)
    return;

  tellAboutExpiredSignIns();
  showDailyPreviewIfDue(plan);
  if (plan.wake)
    armAlertTimer(*plan.wake);
}

void AppCoordinator::keepState(RefreshPlan& plan) {
  // The saved state first, each in one save: what is shown below may be answered at once.
  setAlertMemory(std::move(plan.memory));
  setWaitingList(std::move(plan.waiting));
  autoJoinPassedOver_ = std::move(plan.autoJoinPassedOver);
  heldNotified_ = std::move(plan.heldNotified);
  showDespiteSharing_ = std::move(plan.showDespiteSharing);
  if (plan.settingsWithoutFinishedMutes)
    store_.setSettings(*plan.settingsWithoutFinishedMutes);
}

void AppCoordinator::keepUpcoming(const RefreshPlan& plan, CalendarProviding::EventList events,
                                  const AlertSettings& settings, bool hasAccess, Date now) {
  // The plan's upcoming meetings point into `events`; holding the list keeps them without
  // copying a busy calendar at every refresh.
  events_ = std::move(events);
  // upcoming_ points into the list just stored in events_, which stays alive until the next apply
  // replaces both.
  upcoming_ = plan.upcoming;
  services_.widgetFeed->update(upcoming_, hasAccess, settings.pausedUntil, now);
}

void AppCoordinator::closeStaleTakeover(RefreshPlan::StaleClose close) {
  // Any close other than none dismisses whatever takeover is showing.
  if (close == RefreshPlan::StaleClose::none)
    return;
  qCInfo(takeoverTrace) << "refresh for" << refreshCause_ << "closes stale takeover" << showing_.current();
  showing_.close();
  services_.takeover->dismiss();
}

void AppCoordinator::runAutoJoin(const RefreshPlan& plan) {
  autoJoinTimer_.reset();
  if (!plan.autoJoinRuns)
    return;
  if (plan.autoJoin) {
    if (plan.autoJoinClosesTakeover) {
      qCInfo(takeoverTrace) << "refresh for" << refreshCause_ << "closes takeover" << showing_.current()
                            << "of a meeting it joins by itself";
      showing_.close();
      services_.takeover->dismiss();
    }
    // The plan's auto-join meeting must carry a join link; it is dereferenced without a check.
    joinMeeting(plan.autoJoin->joinLink->url);
  }
  if (plan.autoJoinWake) {
    QPointer<AppCoordinator> self(this);
    autoJoinTimer_ = services_.scheduler->at(*plan.autoJoinWake, 0, [self] {
      if (self)
        self->refresh("auto-join timer");
    });
  }
}

void AppCoordinator::updateMenuBar(const RefreshPlan& plan, const AlertSettings& settings, bool hasAccess) {
  MenuBarState state;
  // The tray gets at most menuBarMeetings meetings: with 10 upcoming and a limit of 3, only the
  // first 3 are copied.
  const std::size_t shown = std::min(upcoming_.size(), menuBarMeetings);
  state.upcoming.reserve(shown);
  for (std::size_t i = 0; i < shown; ++i)
    state.upcoming.push_back(*upcoming_[i]);
  state.waiting = waiting_.queue.waiting();
  state.pausedUntil = settings.pausedUntil;
  state.hasCalendarAccess = hasAccess;
  // A takeover that stays on screen is not reported as held for sharing.
  state.holdingForSharing = plan.holding && !plan.takeoverStays;
  state.timerEndsAt = quickTimer_ ? std::optional<Date>(quickTimer_->endsAt) : std::nullopt;
  state.calendarProblem = signInProblem();
  // The unreadable-calendars reader is optional and is only called when one is set.
  if (services_.calendars.unreadable) {
    UnreadableCalendars unreadable = services_.calendars.unreadable();
    state.calendarReadProblem = Wording::cannotRead(unreadable.paths, unreadable.count);
  }
  services_.menuBar->update(state);
}

void AppCoordinator::presentPlan(const RefreshPlan& plan, const AlertSettings& settings) {
  if (plan.meetingBanner)
    showMeetingBanner(*plan.meetingBanner, plan.sharing, settings);
  if (plan.headsUp)
    showHeadsUp(*plan.headsUp, settings);
  if (plan.takeover)
    presentTakeover(*plan.takeover, settings);
}

void AppCoordinator::presentTakeover(const RefreshPlan::Takeover& takeover, const AlertSettings& settings) {
  using Kind = RefreshPlan::Takeover::Kind;
  // A held takeover becomes a banner through notifyHeld, once per id, instead of being shown.
  if (takeover.held) {
    switch (takeover.kind) {
    case Kind::meeting:
      notifyHeld(BannerContent::heldMeeting(*takeover.meeting), takeover.id(), settings);
      break;
    case Kind::timer:
      notifyHeld(BannerContent::heldTimer(), takeover.id(), settings);
      break;
    case Kind::attention:
      notifyHeld(BannerContent::heldWaiting(), takeover.id(), settings);
      break;
    }
    return;
  }
  switch (takeover.kind) {
  case Kind::meeting:
    present(*takeover.meeting, takeover.companions, settings);
    break;
  case Kind::timer:
    // The timer case dereferences quickTimer_, so it relies on the plan picking a timer takeover
    // only while a timer is set.
    present(*quickTimer_, settings);
    break;
  case Kind::attention:
    present(*takeover.attention, settings);
    break;
  }
}

void AppCoordinator::armAlertTimer(Date wake) {
  QPointer<AppCoordinator> self(this);
  // The scheduler may fire up to alertTimerToleranceSeconds around the wake time.
  alertTimer_ = services_.scheduler->at(wake, alertTimerToleranceSeconds, [self] {
    if (self)
      self->refresh("alert timer");
  });
}

}  // namespace pondrel
