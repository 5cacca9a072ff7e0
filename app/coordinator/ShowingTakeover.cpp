/*
 * Records what the takeover on screen shows and hands out tickets. Every show first goes through
 * next(), which clears the previous record and counts up, so only the newest ticket matches
 * current_.
 */
#include "app/coordinator/ShowingTakeover.h"

#include <utility>

namespace pondrel {

ShowingTakeover::Ticket ShowingTakeover::showMeeting(const MeetingEvent& event,
                                                     const std::vector<MeetingCompanion>& companions) {
  Ticket ticket = next();
  meetingIDs_.insert(event.id);
  meetingEnds_.push_back(event.end);
  for (const MeetingCompanion& companion : companions) {
    meetingIDs_.insert(companion.event.id);
    // Companions' ends follow the first meeting's end in order, and an end is added even when an
    // id repeats.
    meetingEnds_.push_back(companion.event.end);
  }
  return ticket;
}

ShowingTakeover::Ticket ShowingTakeover::showAttention(std::string id) {
  Ticket ticket = next();
  attentionID_ = std::move(id);
  return ticket;
}

ShowingTakeover::Ticket ShowingTakeover::showTimer() {
  Ticket ticket = next();
  timer_ = true;
  return ticket;
}

void ShowingTakeover::close() {
  meetingIDs_.clear();
  meetingEnds_.clear();
  attentionID_.reset();
  timer_ = false;
  // issued_ is kept, so a later show never hands out a ticket used before.
  current_ = 0;
}

ShowingTakeover::Ticket ShowingTakeover::next() {
  close();
  current_ = ++issued_;
  return current_;
}

}  // namespace pondrel
