#pragma once

#include "app/accounts/AccountTokenProviding.h"
#include "app/coordinator/CoordinatorServices.h"

#include <functional>
#include <memory>

namespace pondrel {

class AlertSoundPlaying;
class SecretVault;

/// The production collaborators that stand on their own: the wall clock and the system's
/// time zone, wall-clock timers, the wake, clock and zone watchers, the screen-share
/// detector, the meeting-link launcher, the media pauser, the full-screen takeover, the
/// heads-up banner, the desktop's actions, the user's defaults, the data folder and the
/// installation, and the calendar sources (connected accounts, local calendar folders,
/// subscribed links and reminders under one composite), which read the accounts and the
/// keyring the application lends and ask `remindersEnabled` for the reminders setting. The
/// application adds the other windows and services it builds, then checks `isComplete()`.
/// The takeover and the banner play through `sounds`, which must outlive them: one sound for
/// both, so that a new alert's sound stops the one before.
/// `saves`, when given, hears the outcome of every write of the calendar links the keyring has
/// not kept yet.
CoordinatorServices standardServices(Defaults& defaults, AccountTokenProviding& accounts, SecretVault& vault,
                                     AlertSoundPlaying& sounds, std::function<bool()> remindersEnabled,
                                     SaveReporting* saves = nullptr);

class SettingsStore;

/// The tray item and its panel on the session bus, showing the settings of `store` (which
/// must outlive it): the coordinator's `menuBar`.
std::unique_ptr<MenuBarControlling> standardMenuBar(SettingsStore& store);

}  // namespace pondrel
