#include "app/coordinator/AppCoordinator.h"

#include <algorithm>

namespace pondrel {

void AppCoordinator::joinNextMeeting() {
  if (services_.takeover->isShowing()) {
    // Only a meeting takeover has a join to finish; an alert or a timer is left alone.
    if (!showing_.attentionID() && !showing_.timer())
      services_.takeover->activatePrimary();
    return;
  }

  constexpr double kJoinAheadSeconds = 900;
  const Date now = this->now();
  const Date limit = now + kJoinAheadSeconds;
  auto joinable = [&](const MeetingEvent* event) {
    return !event->isAllDay && event->joinLink && event->end > now && event->start <= limit;
  };
  auto next = std::find_if(upcoming_.begin(), upcoming_.end(), joinable);
  if (next == upcoming_.end()) {
    services_.workspace->beep();
    return;
  }
  // Copied: the refresh below rebuilds the list it points into.
  const MeetingEvent meeting = **next;
  markDone({meeting.id});
  services_.banner->close();
  joinMeeting(meeting.joinLink->url);
  refresh("join next");
}

}  // namespace pondrel
