#pragma once

#include "core/model/AttentionQueue.h"

#include <set>
#include <string>

namespace pondrel {

/// The waiting attention alerts with the ids of those raised through links (only those may be
/// cleared by a link); kept whole across runs.
struct WaitingList {
  /// Its hold time is never stored.
  AttentionQueue queue;
  std::set<std::string> linkAlertIDs;
  bool operator==(const WaitingList&) const = default;
};

}  // namespace pondrel
