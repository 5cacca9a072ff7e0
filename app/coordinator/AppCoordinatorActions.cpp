/*
 * Carries out what follows a takeover's answer, an opened alert, a meeting join and an agent's
 * message. Each answer first checks its ticket against the takeover now showing, closes it,
 * changes the alert memory, the quick timer or the waiting list through the setters that save
 * them, and ends with one refresh. Messages from the inbox run as one batch: `receivingBatch_`
 * makes `apply` change the queue in place, and `receive` saves and plans once at the end.
 */
#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"
#include "platform/system/Trace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <algorithm>

namespace pondrel {

// ---- Takeover answers ---------------------------------------------------------------------

bool AppCoordinator::isAnswerOfShowing(ShowingTakeover::Ticket ticket, const TakeoverAction& action) const {
  // A takeover replaced since it was shown still sends its answer; only the current ticket counts.
  if (showing_.isShowing(ticket))
    return true;
  qCInfo(takeoverTrace).noquote() << "answer" << TakeoverAction::name(action.kind).data() << "of takeover" << ticket
                                  << "while" << showing_.current() << "shows: ignored";
  return false;
}

void AppCoordinator::answerMeeting(ShowingTakeover::Ticket ticket, const TakeoverAction& action,
                                   const std::vector<std::string>& ids, const MeetingEvent& event) {
  if (!isAnswerOfShowing(ticket, action))
    return;
  qCInfo(takeoverTrace).noquote() << "answer" << TakeoverAction::name(action.kind).data() << "of takeover" << ticket
                                  << "for meeting" << Trace::outside(event.id);
  // Closed before any change, so the refresh at the end plans with no takeover marked as showing.
  showing_.close();
  const Date now = this->now();
  // One copy of the memory for all ids, so the whole group is written in a single save. Forgetting
  // the held notices lets each id be told again once its snooze ends.
  auto snoozeAll = [&](Date until) {
    AlertMemoryStore::Saved memory = memory_;
    for (const std::string& id : ids) {
      memory.snoozedUntil[id] = until;
      heldNotified_.erase(id);
    }
    setAlertMemory(std::move(memory));
  };
  auto markAllDone = [&] { markDone(ids); };

  switch (action.kind) {
  case TakeoverAction::Kind::join:
    markAllDone();
    if (action.url)
      joinMeeting(*action.url);
    break;
  case TakeoverAction::Kind::snooze:
    snoozeAll(now + static_cast<double>(action.seconds));
    break;
  case TakeoverAction::Kind::openMap:
    markAllDone();
    if (action.url)
      services_.workspace->openURL(*action.url);
    break;
  case TakeoverAction::Kind::snoozeUntilStart:
    // A meeting that has already begun is snoozed until now: with a start of 10:00 and now 10:05,
    // the snooze ends at 10:05.
    snoozeAll(event.start > now ? event.start : now);
    break;
  case TakeoverAction::Kind::complete:
    // The reminder hook is optional; without it the ids are still marked done.
    if (services_.calendars.completeReminder)
      services_.calendars.completeReminder(event.id);
    markAllDone();
    break;
  case TakeoverAction::Kind::runningLate:
    runningLate(event, ids);
    break;
  case TakeoverAction::Kind::dismiss:
  case TakeoverAction::Kind::open:
    markAllDone();
    break;
  }
  refresh("meeting answer");
}

void AppCoordinator::answerTimer(ShowingTakeover::Ticket ticket, const TakeoverAction& action,
                                 const QuickTimer& timer) {
  if (!isAnswerOfShowing(ticket, action))
    return;
  qCInfo(takeoverTrace).noquote() << "answer" << TakeoverAction::name(action.kind).data() << "of takeover" << ticket
                                  << "for the timer";
  showing_.close();
  // A snooze replaces the timer with its snoozed copy; any other answer drops the timer. The store
  // is told either way.
  if (action.kind == TakeoverAction::Kind::snooze) {
    quickTimer_ = timer.snoozed(action.seconds, now());
    heldNotified_.erase(quickTimerID);
  } else {
    quickTimer_.reset();
  }
  timerStore_.setTimer(quickTimer_);
  refresh("timer answer");
}

void AppCoordinator::answerAttention(ShowingTakeover::Ticket ticket, const TakeoverAction& action,
                                     const AttentionAlert& alert) {
  if (!isAnswerOfShowing(ticket, action))
    return;
  qCInfo(takeoverTrace).noquote() << "answer" << TakeoverAction::name(action.kind).data() << "of takeover" << ticket
                                  << "for attention" << Trace::outside(alert.id);
  showing_.close();
  if (action.kind == TakeoverAction::Kind::open) {
    open(alert, action.url);
  } else if (action.kind == TakeoverAction::Kind::snooze) {
    // A reminder at now plus the chosen seconds; 300 brings the alert back five minutes later.
    AttentionQueue queue = waiting_.queue;
    queue.remind(alert.id, now() + static_cast<double>(action.seconds));
    setAttention(std::move(queue));
    heldNotified_.erase(alert.id);
  } else {
    // Dismissal and any other answer only mark the alert seen.
    AttentionQueue queue = waiting_.queue;
    queue.markSeen(alert.id);
    setAttention(std::move(queue));
  }
  refresh("attention answer");
}

void AppCoordinator::open(const AttentionAlert& alert, const std::optional<Url>& url) {
  constexpr double kHoldSeconds = 120;
  AttentionQueue queue = waiting_.queue;
  queue.markSeen(alert.id);
  // `setAttention` takes a copy here, so `queue` keeps the seen mark when the hold is added. The
  // list is saved twice, once per change.
  setAttention(queue);
  // With now at 12:00:00, the queue is held until 12:02:00.
  queue.hold(now() + kHoldSeconds);
  setAttention(std::move(queue));
  if (url) {
    // The takeover or the panel row is gone by now, so a link nothing opens is told and kept
    // on the clipboard, as a meeting's is.
    if (!services_.workspace->openURL(*url))
      tellLinkNotOpened(*url);
    return;
  }
  // Only an alert without a link brings its application forward.
  if (alert.activateApp)
    services_.workspace->activateApplication(*alert.activateApp);
}

// ---- Joining ------------------------------------------------------------------------------

void AppCoordinator::joinMeeting(const Url& url) {
  const AlertSettings settings = this->settings();
  const Date now = this->now();
  if (!services_.linkLauncher->open(url, settings)) {
    // Nothing was joined, so nothing that follows a join (paused music, a Slack status, the
    // join shortcut) happens either; the meeting stays in the panel to join from there.
    tellLinkNotOpened(url);
    return;
  }
  if (settings.pauseMediaOnJoin)
    services_.mediaPauser->pauseIfPlaying();

  // `upcoming_` points into the events of the last refresh; the joined meeting is the one whose
  // join link is this url.
  auto carriesLink = [&](const MeetingEvent* event) { return event->joinLink && event->joinLink->url == url; };
  auto meeting = std::find_if(upcoming_.begin(), upcoming_.end(), carriesLink);
  if (services_.slack->isOn()) {
    constexpr double kUnknownMeetingSeconds = 3600;
    // An unknown meeting gets a status for one hour from now; a known meeting that has already
    // ended gets none.
    if (meeting == upcoming_.end())
      services_.slack->setStatusOnJoin(now + kUnknownMeetingSeconds);
    else if ((*meeting)->end > now)
      services_.slack->setStatusOnJoin((*meeting)->end);
  }
  // A known meeting passes its details to the join shortcut; otherwise the shortcut gets only the
  // link.
  if (meeting != upcoming_.end())
    services_.shortcuts->run(settings.shortcutOnJoin, ShortcutRunning::Moment::join, **meeting);
  else
    services_.shortcuts->runForLink(settings.shortcutOnJoin, url);
}

void AppCoordinator::tellLinkNotOpened(const Url& url) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(url.text()));
  services_.banner->show(BannerContent::note(L10n::text("The meeting link could not be opened"),
                                             L10n::text("No app on this computer opened it. The link is copied: "
                                                        "paste it into your browser to join.")),
                         std::nullopt, [](const BannerAction&) {});
}

// ---- Agent messages -----------------------------------------------------------------------

void AppCoordinator::receive(const std::vector<AttentionMessage>& messages) {
  // While this flag is set, `apply` changes `waiting_.queue` directly and skips `setAttention`.
  receivingBatch_ = true;
  for (const AttentionMessage& message : messages)
    apply(message);
  receivingBatch_ = false;
  // Saved once for the whole batch, even when it is empty. On success the delivered inbox files
  // are discarded.
  saveWaitingList();
  refresh("inbox");
}

void AppCoordinator::apply(const AttentionMessage& message) {
  // A batch saves the list once at its end, so there the list is changed in place rather
  // than copied for every message of a backlog.
  AttentionQueue copy;
  // In a batch the reference is `waiting_.queue` itself; otherwise it is a local copy handed to
  // `setAttention` below.
  AttentionQueue& queue = receivingBatch_ ? waiting_.queue : (copy = waiting_.queue);
  std::optional<AttentionAlert> offered;
  if (message.kind == AttentionMessage::Kind::resolve) {
    queue.resolve(message.id);
  } else {
    offered = message.alert;
    // With the setting on, every alert except a `done` one asks for a takeover.
    if (settings().takeOverWhileViewing && offered->kind != AttentionAlert::Kind::done)
      offered->wantsTakeover = true;
    queue.add(*offered);
  }
  // Outside a batch, `setAttention` saves only when the queue really changed.
  if (!receivingBatch_)
    setAttention(std::move(copy));
  // The phones get the alert as changed here, or the resolve when there is no alert.
  if (offered)
    services_.relay->offerAlert(*offered);
  else
    services_.relay->forwardResolve(message.id);
  // The takeover on screen shows an alert that was just resolved or replaced; the next
  // refresh decides afresh what to show.
  if (showing_.attentionID() == message.id) {
    qCInfo(takeoverTrace).noquote() << "message for" << Trace::outside(message.id) << "closes takeover"
                                    << showing_.current();
    // The takeover is both forgotten here and taken off the screen.
    showing_.close();
    services_.takeover->dismiss();
  }
}

}  // namespace pondrel
