#pragma once

#include "app/coordinator/CoordinatorServices.h"

#include <memory>

// Collaborators of the coordinator whose real forms are not part of this build yet. Each
// does nothing and reports nothing, so the application runs whole in the meantime; each is
// replaced by its real form in `ApplicationParts` as that lands.

namespace pondrel::PendingServices {

std::unique_ptr<SettingsWindow> settingsWindow();

}  // namespace pondrel::PendingServices
