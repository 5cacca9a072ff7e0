#pragma once

#include <QIcon>

namespace pondrel {

/// Pondrel's icon, which every window of both programs carries (the task bar, the window
/// switcher), in the sizes it is installed in; built into the programs, so an uninstalled
/// build shows it too.
namespace AppIcon {

inline constexpr int kSizes[] = {48, 64, 128, 256};

QIcon icon();

}  // namespace AppIcon

}  // namespace pondrel
