#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DoubleBooking.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pondrel {

/// What the takeover on screen shows, as the coordinator's answers, stale checks and resolves
/// read it: the meetings of a meeting takeover, an agent's alert or the finished quick timer,
/// one at a time. Each show replaces whatever the one before left, so a later answer never
/// takes the takeover on screen for the one it replaced; the test takeover and a takeover that
/// found no screen show nothing of the real state.
///
/// Each show hands out a ticket, and an answer counts only with the ticket of the takeover
/// still showing: one that was replaced, closed or never shown answers nothing, whatever
/// reaches its callback late.
class ShowingTakeover {
public:
  /// Names one show among all shows, before and after; 0 names none.
  using Ticket = std::uint64_t;

  /// A meeting with its double-booked companions.
  Ticket showMeeting(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions);
  Ticket showAttention(std::string id);
  Ticket showTimer();
  /// Nothing of the real state is showing any more, and no ticket handed out so far counts.
  void close();

  /// Whether `ticket` is that of the takeover showing now: neither replaced nor closed.
  bool isShowing(Ticket ticket) const { return ticket != 0 && ticket == current_; }
  Ticket current() const { return current_; }

  const std::set<std::string>& meetingIDs() const { return meetingIDs_; }
  /// The ends of the meetings, the first meeting's first.
  const std::vector<Date>& meetingEnds() const { return meetingEnds_; }
  const std::optional<std::string>& attentionID() const { return attentionID_; }
  bool timer() const { return timer_; }

  /// Equal when they show the same; the tickets play no part.
  bool operator==(const ShowingTakeover& other) const {
    return meetingIDs_ == other.meetingIDs_ && meetingEnds_ == other.meetingEnds_ &&
           attentionID_ == other.attentionID_ && timer_ == other.timer_;
  }

private:
  /// Closes what showed and hands out the next ticket.
  Ticket next();

  std::set<std::string> meetingIDs_;
  std::vector<Date> meetingEnds_;
  std::optional<std::string> attentionID_;
  bool timer_ = false;
  Ticket current_ = 0;
  Ticket issued_ = 0;
};

}  // namespace pondrel
