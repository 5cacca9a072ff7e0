#pragma once

#include "core/base/Date.h"
#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace pondrel {

/// What the coordinator pushes to the tray item and its panel on every refresh. Two states
/// are equal when every field is, lists element by element in order.
struct MenuBarState {
  /// Upcoming meetings, earliest first (the coordinator sends at most 8).
  std::vector<MeetingEvent> upcoming;
  /// The waiting attention alerts, oldest first.
  std::vector<AttentionAlert> waiting;
  std::optional<Date> pausedUntil;
  bool hasCalendarAccess = false;
  /// Something is held back while the screen is shared.
  bool holdingForSharing = false;
  /// End of the running quick timer.
  std::optional<Date> timerEndsAt;
  /// The sign-in problem sentence to show, if any.
  std::optional<std::string> calendarProblem;
  /// The sentence about calendar folders or files that cannot be read, if any.
  std::optional<std::string> calendarReadProblem;

  bool operator==(const MenuBarState&) const = default;
};

}  // namespace pondrel
