#include "app/coordinator/ShowingTakeover.h"

#include <utility>

namespace pondrel {

void ShowingTakeover::showMeeting(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions) {
  close();
  meetingIDs_.insert(event.id);
  meetingEnds_.push_back(event.end);
  for (const MeetingCompanion& companion : companions) {
    meetingIDs_.insert(companion.event.id);
    meetingEnds_.push_back(companion.event.end);
  }
}

void ShowingTakeover::showAttention(std::string id) {
  close();
  attentionID_ = std::move(id);
}

void ShowingTakeover::showTimer() {
  close();
  timer_ = true;
}

void ShowingTakeover::close() { *this = ShowingTakeover(); }

}  // namespace pondrel
