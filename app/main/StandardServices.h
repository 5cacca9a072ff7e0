#pragma once

#include "app/accounts/AccountTokenProviding.h"
#include "app/main/CoordinatorServices.h"

#include <functional>

namespace pondrel {

class SecretVault;

/// The production collaborators that stand on their own: the wall clock and the system's
/// time zone, wall-clock timers, the wake, clock and zone watchers, the screen-share
/// detector, the meeting-link launcher, the media pauser, the desktop's actions, the user's
/// defaults, the data folder and the installation, and the calendar sources (connected
/// accounts, local calendar folders, subscribed links and reminders under one composite),
/// which read the accounts and the keyring the application lends and ask
/// `remindersEnabled` for the reminders setting. The application adds the windows and the
/// other services it builds, then checks `isComplete()`.
CoordinatorServices standardServices(Defaults& defaults, AccountTokenProviding& accounts, SecretVault& vault,
                                     std::function<bool()> remindersEnabled);

}  // namespace pondrel
