#pragma once

#include "app/main/CoordinatorServices.h"

#include <memory>

namespace pondrel {

/// The production collaborators that stand on their own: the wall clock and the system's
/// time zone, wall-clock timers, the wake, clock and zone watchers, the screen-share
/// detector, the meeting-link launcher, the media pauser, the full-screen takeover, the
/// heads-up banner, the desktop's actions, the user's defaults, the data folder and the
/// installation. The application adds the other windows, the calendar sources and the other
/// services it builds, then checks `isComplete()`.
CoordinatorServices standardServices(Defaults& defaults);

class SettingsStore;

/// The tray item and its panel on the session bus, showing the settings of `store` (which
/// must outlive it): the coordinator's `menuBar`.
std::unique_ptr<MenuBarControlling> standardMenuBar(SettingsStore& store);

}  // namespace pondrel
