#pragma once

#include "core/base/Date.h"
#include "core/companion/WidgetDisplay.h"
#include "core/companion/WidgetSnapshot.h"

namespace pondrel {

/// What the widget shows from `date` on, until the next entry of its timeline.
struct NextMeetingEntry {
  Date date;
  WidgetDisplay display;
  WidgetSnapshot::Colors colors;

  bool operator==(const NextMeetingEntry&) const = default;
};

}  // namespace pondrel
