/*
 * Shows on screen what a refresh plans: takeovers for a meeting, the finished quick timer or an
 * attention alert, and banners for a meeting now, a heads-up, a held takeover, expired calendar
 * sign-ins and the daily preview. Each takeover overload of present first checks for a screen,
 * closes any banner, records a ticket in showing_, runs the takeover shortcut, then hands the
 * takeover a callback carrying that ticket to the matching answer method. Every callback holds a
 * QPointer, so an answer arriving after the coordinator is gone does nothing. Banner answers that
 * change state, such as a join or a show-anyway on a held banner, end with a refresh.
 */
#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"
#include "app/localization/Wording.h"
#include "core/planning/DailyPreview.h"
#include "platform/system/Trace.h"

#include <QPointer>

namespace pondrel {

// Gives no sound when sound is off; otherwise the alert sound request built from the same
// settings.
std::optional<AlertSoundPlaying::Request> AppCoordinator::alertSound(const AlertSettings& settings) {
  if (!settings.soundEnabled)
    return std::nullopt;
  return AlertSoundPlaying::Request::alert(settings);
}

// The finished timer is shown as an attention alert under the fixed quickTimerID, dated by the
// timer's end time, so it can go through the same takeover path as other alerts.
AttentionAlert AppCoordinator::timerAlert(const QuickTimer& timer) const {
  AttentionAlert alert;
  alert.id = quickTimerID;
  alert.source = "Timer";
  alert.kind = AttentionAlert::Kind::timer;
  alert.title = L10n::text("Time's up");
  alert.body = Wording::timerFinished(timer.minutes);
  alert.createdAt = timer.endsAt;
  alert.wantsTakeover = true;
  return alert;
}

// Closing showing_ before returning true keeps the record from claiming a takeover the user never
// saw.
bool AppCoordinator::noScreenForTakeover() {
  if (services_.takeover->hasScreen())
    return false;
  // Not shown, so nothing is marked and nothing is showing: the next refresh after a screen
  // appears shows whatever is due then.
  qCInfo(takeoverTrace) << "refresh for" << refreshCause_ << "finds no screen for its takeover; takeover"
                        << showing_.current() << "is over";
  showing_.close();
  return true;
}

void AppCoordinator::present(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions,
                             const AlertSettings& settings) {
  if (noScreenForTakeover())
    return;
  services_.banner->close();
  // The ticket names this one showing; the answer callback passes it back so answerMeeting can
  // tell which showing was answered.
  const ShowingTakeover::Ticket ticket = showing_.showMeeting(event, companions);
  qCInfo(takeoverTrace).noquote() << "refresh for" << refreshCause_ << "shows meeting" << Trace::outside(event.id)
                                  << "as takeover" << ticket;
  // The meeting's own id comes first, then each companion's; a meeting with two companions gives
  // three ids, all handed to answerMeeting.
  std::vector<std::string> ids{event.id};
  for (const MeetingCompanion& companion : companions)
    ids.push_back(companion.event.id);
  services_.shortcuts->run(store_.settings().shortcutOnTakeover, ShortcutRunning::Moment::takeover, event);

  QPointer<AppCoordinator> self(this);
  services_.takeover->showMeeting(event, companions, settings,
                                  [self, ticket, ids = std::move(ids), event](const TakeoverAction& action) {
                                    if (self)
                                      self->answerMeeting(ticket, action, ids, event);
                                  });
}

void AppCoordinator::present(const QuickTimer& timer, const AlertSettings& settings) {
  if (noScreenForTakeover())
    return;
  services_.banner->close();
  const ShowingTakeover::Ticket ticket = showing_.showTimer();
  qCInfo(takeoverTrace) << "refresh for" << refreshCause_ << "shows the finished timer as takeover" << ticket;
  AttentionAlert alert = timerAlert(timer);
  services_.shortcuts->run(store_.settings().shortcutOnTakeover, alert);

  QPointer<AppCoordinator> self(this);
  // A timer takeover reports zero further alerts waiting.
  services_.takeover->showAttention(alert, 0, settings, [self, ticket, timer](const TakeoverAction& action) {
    if (self)
      self->answerTimer(ticket, action, timer);
  });
}

void AppCoordinator::present(const AttentionAlert& alert, const AlertSettings& settings) {
  if (noScreenForTakeover())
    return;
  services_.banner->close();
  const ShowingTakeover::Ticket ticket = showing_.showAttention(alert.id);
  qCInfo(takeoverTrace).noquote() << "refresh for" << refreshCause_ << "shows attention" << Trace::outside(alert.id)
                                  << "as takeover" << ticket;
  services_.shortcuts->run(store_.settings().shortcutOnTakeover, alert);

  QPointer<AppCoordinator> self(this);
  // Counts the other due alerts beside this one, narrowed to int for the takeover's count.
  int moreWaiting = static_cast<int>(waiting_.queue.othersDue(alert.id));
  services_.takeover->showAttention(alert, moreWaiting, settings, [self, ticket, alert](const TakeoverAction& action) {
    if (self)
      self->answerAttention(ticket, action, alert);
  });
}

void AppCoordinator::showMeetingBanner(const MeetingEvent& event, bool sharing, const AlertSettings& settings) {
  QPointer<AppCoordinator> self(this);
  // While sharing, the meeting is shown with the held wording instead of the meeting-now one.
  BannerContent content = sharing ? BannerContent::heldMeeting(event) : BannerContent::meetingNow(event);
  services_.banner->show(content, alertSound(settings), [self, event](const BannerAction& action) {
    if (!self)
      return;
    switch (action.kind) {
    case BannerAction::Kind::join:
      if (action.url)
        self->joinMeeting(*action.url);
      break;
    // Show anyway puts up the meeting-now banner again with default settings except that sound is
    // off, so the second showing is silent.
    case BannerAction::Kind::showAnyway: {
      AlertSettings silent;
      silent.soundEnabled = false;
      self->showMeetingBanner(event, false, silent);
      break;
    }
    case BannerAction::Kind::close:
      break;
    }
  });
}

void AppCoordinator::showHeadsUp(const MeetingEvent& event, const AlertSettings& settings) {
  std::optional<AlertSoundPlaying::Request> sound;
  // A heads-up plays the system "Pop" sound instead of the alert sound, and none when sound is
  // off.
  if (settings.soundEnabled)
    sound = AlertSoundPlaying::Request::system("Pop");
  QPointer<AppCoordinator> self(this);
  services_.banner->show(BannerContent::headsUp(event), sound, [self, id = event.id](const BannerAction& action) {
    if (!self || action.kind != BannerAction::Kind::join || !action.url)
      return;
    // The event is marked handled before the join, so the refresh that follows treats it as done.
    self->markHandled(id);
    self->joinMeeting(*action.url);
    if (self)
      self->refresh("heads-up join");
  });
}

// Each id gets at most one held banner until forgetHeld drops it from heldNotified_. Show anyway
// adds the id to showDespiteSharing_, which the next refresh's plan receives, and every answer
// including close then refreshes.
void AppCoordinator::notifyHeld(const BannerContent& content, const std::string& id, const AlertSettings& settings) {
  if (heldNotified_.contains(id))
    return;
  heldNotified_.insert(id);
  QPointer<AppCoordinator> self(this);
  services_.banner->show(content, alertSound(settings), [self, id](const BannerAction& action) {
    if (!self)
      return;
    switch (action.kind) {
    case BannerAction::Kind::join:
      if (action.url) {
        self->markHandled(id);
        self->joinMeeting(*action.url);
      }
      break;
    case BannerAction::Kind::showAnyway:
      self->showDespiteSharing_.insert(id);
      break;
    case BannerAction::Kind::close:
      break;
    }
    if (self)
      self->refresh("held banner answer");
  });
}

// Keeps the order of accounts_.accounts(), filtered to the ids that need signing in again.
std::vector<ConnectedAccount> AppCoordinator::accountsNeedingSignIn() const {
  std::set<std::string> ids = accounts_.accountsNeedingSignIn();
  std::vector<ConnectedAccount> result;
  for (const ConnectedAccount& account : accounts_.accounts())
    if (ids.contains(account.id))
      result.push_back(account);
  return result;
}

std::optional<std::string> AppCoordinator::signInProblem() const {
  std::vector<ConnectedAccount> expired = accountsNeedingSignIn();
  if (expired.empty())
    return std::nullopt;
  // One account names its service and address; any kind other than google is worded as Microsoft.
  // With several, only the count is given, as "3 calendar accounts need you to sign in again".
  if (expired.size() == 1) {
    const ConnectedAccount& account = expired.front();
    std::string service = account.kind == AccountKind::google ? "Google" : "Microsoft";
    return L10n::format(
        "Your %@ sign-in for %@ stopped working. Until you sign in again, its new and changed "
        "meetings won't alert.",
        {service, account.email});
  }
  return L10n::format(
      "%lld calendar accounts need you to sign in again. Until then, their new and changed "
      "meetings won't alert.",
      {static_cast<long long>(expired.size())});
}

// Accounts that signed in again are dropped from toldAboutSignIn_ first, so an account that
// expires a second time is told again.
void AppCoordinator::tellAboutExpiredSignIns() {
  std::set<std::string> expired;
  for (const ConnectedAccount& account : accountsNeedingSignIn())
    expired.insert(account.id);
  std::set<std::string> told;
  for (const std::string& id : toldAboutSignIn_)
    if (expired.contains(id))
      told.insert(id);
  toldAboutSignIn_ = std::move(told);

  std::set<std::string> untold;
  for (const std::string& id : expired)
    if (!toldAboutSignIn_.contains(id))
      untold.insert(id);
  // New expiries wait, still untold, until a call finds neither a takeover nor a banner on screen;
  // one banner then covers all of them.
  if (untold.empty() || services_.takeover->isShowing() || services_.banner->isShowing())
    return;
  toldAboutSignIn_.insert(untold.begin(), untold.end());
  services_.banner->show(
      BannerContent::note(L10n::text("Calendar sign-in stopped"), L10n::text("Open Settings to connect it again.")),
      std::nullopt, [](const BannerAction&) {});
}

std::optional<std::string> AppCoordinator::lastPreviewDay() const {
  return services_.defaults->text(dailyPreviewLastDayKey);
}

// Without a planned preview, or while a banner is up, nothing is shown and the day is not
// recorded; otherwise the day is saved before the banner shows.
void AppCoordinator::showDailyPreviewIfDue(const RefreshPlan& plan) {
  if (!plan.dailyPreview || services_.banner->isShowing())
    return;
  services_.defaults->setText(dailyPreviewLastDayKey, plan.dailyPreviewDay);
  services_.banner->show(BannerContent::dailyPreview(*plan.dailyPreview), std::nullopt, [](const BannerAction&) {});
}

}  // namespace pondrel
