#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <vector>

/// "The next meeting" as the automation commands mean it.
namespace pondrel::NextMeeting {

/// The timed, non-reminder meeting that has not ended and starts first (a meeting under way
/// counts); equal starts go to the title first in code-point order, then to list order.
std::optional<MeetingEvent> pick(const std::vector<MeetingEvent>& events, Date now);

}  // namespace pondrel::NextMeeting
