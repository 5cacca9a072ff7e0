#include "app/coordinator/AppCoordinator.h"

#include "core/base/Text.h"
#include "core/model/PondrelLink.h"

#include <algorithm>
#include <utility>

namespace pondrel {

AppCoordinator::LinkOutcome AppCoordinator::runLink(const Url& link) {
  // The Slack sign-in hands its answer to its own session; it is nothing to act on here.
  if (text::lowercased(link.scheme()) == PondrelLink::scheme && text::lowercased(link.host()) == "slack-auth")
    return LinkOutcome::ignored;
  if (std::optional<WidgetLink> widget = WidgetLink::parse(link)) {
    handle(*widget);
    return LinkOutcome::done;
  }
  if (!settings().linksEnabled)
    return LinkOutcome::linksOff;
  return runCommand(link);
}

void AppCoordinator::runLinks(const std::vector<Url>& links) {
  if (links.empty())
    return;
  const WaitingListStore::Saved before = waiting_;
  receivingBatch_ = true;
  holdingRefresh_ = true;
  refreshHeld_ = false;
  for (const Url& link : links)
    runLink(link);
  receivingBatch_ = false;
  holdingRefresh_ = false;
  if (waiting_ != before)
    saveWaitingList();
  if (std::exchange(refreshHeld_, false))
    refresh("links");
}

AppCoordinator::LinkOutcome AppCoordinator::runCommand(const Url& link) {
  std::optional<PondrelLink> command = PondrelLink::parse(link, now());
  if (!command)
    return LinkOutcome::ignored;

  switch (command->kind) {
  case PondrelLink::Kind::alert: {
    const std::string& id = command->alert.id;
    if (!waiting_.linkAlertIDs.contains(id)) {
      // A new id must not take over an alert that an agent raised: the link could then
      // replace that question and clear it with a resolve link.
      const auto& waiting = waiting_.queue.waiting();
      bool takenByAgent =
          std::any_of(waiting.begin(), waiting.end(), [&](const AttentionAlert& alert) { return alert.id == id; });
      if (takenByAgent || waiting_.linkAlertIDs.size() >= maxLinkAlertIDs)
        return LinkOutcome::ignored;
    }
    // The id and the alert are written together, in one save of the waiting list (or in the
    // one save of the batch this link is part of).
    const bool inBatch = std::exchange(receivingBatch_, true);
    waiting_.linkAlertIDs.insert(id);
    apply(AttentionMessage::makeAlert(command->alert));
    receivingBatch_ = inBatch;
    if (!inBatch)
      saveWaitingList();
    refresh("alert link");
    return LinkOutcome::done;
  }
  case PondrelLink::Kind::resolve:
    // A link clears only what a link raised.
    if (!waiting_.linkAlertIDs.contains(command->id))
      return LinkOutcome::ignored;
    apply(AttentionMessage::makeResolve(command->id));
    refresh("resolve link");
    return LinkOutcome::done;
  case PondrelLink::Kind::startTimer:
    startTimer(command->minutes);
    return LinkOutcome::done;
  case PondrelLink::Kind::pause: {
    AlertSettings changed = settings();
    changed.pausedUntil = now() + static_cast<double>(command->minutes) * 60;
    store_.setSettings(std::move(changed));
    return LinkOutcome::done;
  }
  case PondrelLink::Kind::cancelTimer:
    cancelTimer();
    return LinkOutcome::done;
  case PondrelLink::Kind::resume: {
    AlertSettings changed = settings();
    changed.pausedUntil.reset();
    store_.setSettings(std::move(changed));
    return LinkOutcome::done;
  }
  }
  return LinkOutcome::ignored;
}

void AppCoordinator::handle(const WidgetLink& link) {
  constexpr double kWidgetJoinAheadSeconds = 960;
  if (link.kind == WidgetLink::Kind::join) {
    const Date now = this->now();
    auto found = std::find_if(upcoming_.begin(), upcoming_.end(),
                              [&](const MeetingEvent* event) { return event->id == link.id; });
    if (found != upcoming_.end() && (*found)->joinLink && (*found)->end > now &&
        (*found)->start <= now + kWidgetJoinAheadSeconds) {
      if (services_.takeover->isShowing() && showing_.meetingIDs().contains(link.id)) {
        services_.takeover->activatePrimary();
        return;
      }
      // Copied: the refresh below rebuilds the list it points into.
      const Url url = (*found)->joinLink->url;
      markDone({link.id});
      services_.banner->close();
      joinMeeting(url);
      refresh("widget join");
      return;
    }
  }
  if (!services_.takeover->isShowing())
    services_.menuBar->showPanel();
}

}  // namespace pondrel
