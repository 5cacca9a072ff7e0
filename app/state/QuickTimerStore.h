#pragma once

#include "core/model/QuickTimer.h"
#include "platform/system/Defaults.h"

#include <optional>

namespace pondrel {

/// The one running quick timer across restarts, as JSON under the defaults key "quickTimer".
class QuickTimerStore {
public:
  static constexpr const char* key = "quickTimer";

  explicit QuickTimerStore(Defaults& defaults) : defaults_(defaults) {}

  /// None when the key holds nothing or nothing readable; an unreadable value stays stored
  /// until the next write.
  std::optional<QuickTimer> timer() const;
  /// No timer removes the key.
  void setTimer(const std::optional<QuickTimer>& timer);

private:
  Defaults& defaults_;
};

}  // namespace pondrel
