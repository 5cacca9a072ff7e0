#pragma once

#include "app/main/CoordinatorServices.h"

namespace pondrel {

/// The production collaborators that stand on their own: the wall clock and the system's
/// time zone, wall-clock timers, the wake, clock and zone watchers, the screen-share
/// detector, the meeting-link launcher, the media pauser, the full-screen takeover, the
/// desktop's actions, the user's defaults, the data folder and the installation. The application adds the windows, the
/// calendar sources and the other services it builds, then checks `isComplete()`.
CoordinatorServices standardServices(Defaults& defaults);

}  // namespace pondrel
