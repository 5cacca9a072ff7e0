#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pondrel {

/// What the automatic join should do at one moment: join at most one meeting, pass over the
/// others due at the same moment, and wake again at the next candidate's start.
struct AutoJoinPlan {
  std::optional<MeetingEvent> join;
  /// The other meetings due now, in the order of preference; they are never joined later.
  std::vector<MeetingEvent> passedOver;
  /// The earliest start after `now` of any candidate.
  std::optional<Date> nextStart;

  bool operator==(const AutoJoinPlan&) const = default;
};

/// Joins meetings of calendars whose rule asks for it, at their start.
namespace AutoJoin {

/// How long after its start a meeting can still be joined automatically.
inline constexpr double windowSeconds = 60;

/// `handled` holds the ids whose alert is settled, `passedOver` the ids an earlier plan
/// passed over; working hours are judged in `calendar`.
AutoJoinPlan plan(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                  const std::set<std::string>& handled, const std::set<std::string>& passedOver,
                  const Calendar& calendar);

}  // namespace AutoJoin

}  // namespace pondrel
