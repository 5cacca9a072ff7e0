#pragma once

/// Whether an X display takes connections, asked before Qt opens one: Qt's xcb platform ends
/// the process when it cannot connect, which a start from a shell without a display must not
/// do.
namespace pondrel::DisplayProbe {

/// Connects to the display that DISPLAY names (with its authority) and lets go again.
bool canConnect();

}  // namespace pondrel::DisplayProbe
