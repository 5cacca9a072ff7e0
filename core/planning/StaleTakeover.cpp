/*
 * Tells whether a shown takeover is stale: either every shown meeting has ended, or the shown
 * alert id is missing from the waiting alerts.
 */
#include "core/planning/StaleTakeover.h"

#include <algorithm>

namespace pondrel::StaleTakeover {

bool meetingIsOver(const std::vector<Date>& ends, Date now) {
  // The emptiness test is needed because all_of is true for an empty range.
  return !ends.empty() && std::all_of(ends.begin(), ends.end(), [&](Date end) { return end <= now; });
}

bool attentionIsGone(const std::optional<std::string>& id, const std::vector<AttentionAlert>& waiting) {
  if (!id)
    return false;
  return std::none_of(waiting.begin(), waiting.end(), [&](const AttentionAlert& alert) { return alert.id == *id; });
}

}  // namespace pondrel::StaleTakeover
