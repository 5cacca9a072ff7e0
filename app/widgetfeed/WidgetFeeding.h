#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <vector>

namespace pondrel {

/// The writer of the widget file (`WidgetFeed`).
class WidgetFeeding {
public:
  virtual ~WidgetFeeding() = default;
  /// Rewrites the widget file when its content changed or it is old; never fails (a write
  /// that did not work is reported and tried again at the next update). The events are looked
  /// at during the call only.
  virtual void update(const std::vector<const MeetingEvent*>& events, bool hasCalendarAccess,
                      std::optional<Date> pausedUntil, Date now) = 0;
};

}  // namespace pondrel
