#pragma once

#include "core/base/Date.h"
#include "core/model/AttentionAlert.h"

#include <optional>
#include <string>
#include <vector>

/// Whether the takeover on screen shows something that is no longer current, so the
/// coordinator closes it without a report.
namespace pondrel::StaleTakeover {

/// Every meeting shown (the meeting and its companions) has ended at or before `now`; false
/// for no meetings.
bool meetingIsOver(const std::vector<Date>& ends, Date now);

/// The attention alert shown is no longer waiting; false when no alert is shown.
bool attentionIsGone(const std::optional<std::string>& id, const std::vector<AttentionAlert>& waiting);

}  // namespace pondrel::StaleTakeover
