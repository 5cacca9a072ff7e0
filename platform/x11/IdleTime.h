#pragma once

#include <optional>

/// How long the user has not touched keyboard or mouse, from the X server's screen-saver
/// extension (XScreenSaverQueryInfo).
namespace pondrel::IdleTime {

/// Seconds since the last input event on the X display named by DISPLAY; none without a
/// display or without the extension. It opens a connection of its own and waits for the
/// server, so it is asked on a worker thread, never on the main thread.
std::optional<double> seconds();

}  // namespace pondrel::IdleTime
