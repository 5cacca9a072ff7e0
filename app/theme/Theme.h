#pragma once

#include "core/model/SettingsValues.h"

/// The look every alert surface and the panel draw with. Views read `current()` when they
/// draw; the settings store switches it on load and on every assignment.
namespace pondrel::Theme {

/// Makes `look` the current one; nothing happens when it already is.
void use(Look look);
Look current();

}  // namespace pondrel::Theme
