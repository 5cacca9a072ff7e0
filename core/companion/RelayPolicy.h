#pragma once

#include "core/model/AttentionAlert.h"

/// Which attention alerts go to the user's phones: the ones the user would otherwise miss.
namespace pondrel::RelayPolicy {

/// Without input for this long the user counts as away from the computer.
inline constexpr double awaySeconds = 120;

/// Never a finished notice; always an alert that takes over the screen; any other alert
/// only while the screen is locked or the user has been away `awaySeconds` or more.
bool shouldForward(const AttentionAlert& alert, double idleSeconds, bool screenLocked);

}  // namespace pondrel::RelayPolicy
