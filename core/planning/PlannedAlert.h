#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"
#include "core/model/SettingsValues.h"

namespace pondrel {

/// One planned full-screen alert, or a banner announcing the meeting instead of a takeover.
struct PlannedAlert {
  MeetingEvent event;
  /// When the alert is due; for a late or snoozed alert whose time has passed, the moment of
  /// planning.
  Date fireDate;
  CalendarAlertStyle style = CalendarAlertStyle::fullScreen;

  bool operator==(const PlannedAlert&) const = default;
};

}  // namespace pondrel
