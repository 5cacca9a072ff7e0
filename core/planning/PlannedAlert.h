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

/// A planned alert that points into the events it was planned from instead of holding a copy;
/// valid while those events are.
struct PlannedAlertRef {
  const MeetingEvent* event = nullptr;
  Date fireDate;
  CalendarAlertStyle style = CalendarAlertStyle::fullScreen;
};

}  // namespace pondrel
