#pragma once

#include "core/base/Date.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pondrel {

/// A meeting that starts together with an alerted one, so one takeover can offer both.
struct MeetingCompanion {
  MeetingEvent event;
  /// Its calendar alerts full screen (no stored rule, or one whose style is full screen).
  bool wantsTakeover = true;
  bool operator==(const MeetingCompanion&) const = default;
};

/// The panel's mark for an upcoming meeting.
enum class AgendaTag {
  /// Starts at most `DoubleBooking::windowSeconds` after every earlier meeting has ended.
  rightAfter,
  /// Starts before an earlier meeting has ended.
  overlaps,
};

/// Meetings booked at nearly the same time, or back to back.
namespace DoubleBooking {

/// The largest start difference of companions, and the largest gap for `rightAfter`.
inline constexpr double windowSeconds = 300;

/// The other meetings that start within `windowSeconds` of `alerted`, either side, sorted by
/// start, then id (code-point order). Working hours, pauses and snoozes do not matter here.
std::vector<MeetingCompanion> companions(const MeetingEvent& alerted, const std::vector<MeetingEvent>& events,
                                         const AlertSettings& settings, const std::set<std::string>& handled, Date now);

/// Marks the meetings of a list in start order that overlap or closely follow an earlier one,
/// by event id; unmarked meetings have no entry. All-day events are ignored.
std::map<std::string, AgendaTag> agendaTags(const std::vector<MeetingEvent>& events);

}  // namespace DoubleBooking

}  // namespace pondrel
