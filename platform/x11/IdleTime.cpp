#include "platform/x11/IdleTime.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdlib>
#include <memory>

namespace pondrel::IdleTime {

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct InfoFreer {
  void operator()(XScreenSaverInfo* info) const { XFree(info); }
};

}  // namespace

std::optional<double> seconds() {
  // A short connection of its own: asked only when an alert arrives, and it never shares
  // error handling or state with the toolkit's connection.
  if (!std::getenv("DISPLAY"))
    return std::nullopt;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display)
    return std::nullopt;
  int eventBase = 0;
  int errorBase = 0;
  if (!XScreenSaverQueryExtension(display.get(), &eventBase, &errorBase))
    return std::nullopt;
  std::unique_ptr<XScreenSaverInfo, InfoFreer> info(XScreenSaverAllocInfo());
  if (!info || !XScreenSaverQueryInfo(display.get(), DefaultRootWindow(display.get()), info.get()))
    return std::nullopt;
  return static_cast<double>(info->idle) / 1000.0;
}

}  // namespace pondrel::IdleTime
