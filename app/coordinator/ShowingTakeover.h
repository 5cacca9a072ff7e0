#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DoubleBooking.h"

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
class ShowingTakeover {
public:
  /// A meeting with its double-booked companions.
  void showMeeting(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions);
  void showAttention(std::string id);
  void showTimer();
  /// Nothing of the real state is showing any more.
  void close();

  const std::set<std::string>& meetingIDs() const { return meetingIDs_; }
  /// The ends of the meetings, the first meeting's first.
  const std::vector<Date>& meetingEnds() const { return meetingEnds_; }
  const std::optional<std::string>& attentionID() const { return attentionID_; }
  bool timer() const { return timer_; }

  bool operator==(const ShowingTakeover&) const = default;

private:
  std::set<std::string> meetingIDs_;
  std::vector<Date> meetingEnds_;
  std::optional<std::string> attentionID_;
  bool timer_ = false;
};

}  // namespace pondrel
