#include "platform/x11/DisplayMirroring.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace pondrel::DisplayMirroring {

namespace {

// A screen has a handful of CRTCs; a server answering more is not believed.
constexpr int kMaxCrtcs = 64;

int ignoreError(Display*, XErrorEvent*) { return 0; }

/// Xlib's default handler ends the process on any protocol error, and a CRTC can vanish
/// between two requests when a monitor is unplugged; errors on our short-lived connection
/// are ignored while it is open.
class QuietErrors {
public:
  QuietErrors() : previous_(XSetErrorHandler(ignoreError)) {}
  ~QuietErrors() { XSetErrorHandler(previous_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

private:
  XErrorHandler previous_;
};

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ResourcesFreer {
  void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct CrtcInfoFreer {
  void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};

}  // namespace

bool isMirrored(const std::vector<Crtc>& crtcs) {
  for (std::size_t i = 0; i < crtcs.size(); ++i) {
    if (crtcs[i].outputCount >= 2)
      return true;
    for (std::size_t j = i + 1; j < crtcs.size(); ++j) {
      const Crtc& a = crtcs[i];
      const Crtc& b = crtcs[j];
      if (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height)
        return true;
    }
  }
  return false;
}

std::optional<std::vector<Crtc>> activeCrtcs() {
  QuietErrors quiet;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display)
    return std::nullopt;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display.get(), &eventBase, &errorBase) || !XRRQueryVersion(display.get(), &major, &minor) ||
      major < 1 || (major == 1 && minor < 3))
    return std::nullopt;
  std::unique_ptr<XRRScreenResources, ResourcesFreer> resources(
      XRRGetScreenResourcesCurrent(display.get(), DefaultRootWindow(display.get())));
  if (!resources)
    return std::nullopt;
  std::vector<Crtc> crtcs;
  for (int i = 0; i < resources->ncrtc && i < kMaxCrtcs; ++i) {
    std::unique_ptr<XRRCrtcInfo, CrtcInfoFreer> info(
        XRRGetCrtcInfo(display.get(), resources.get(), resources->crtcs[i]));
    if (!info || info->mode == None || info->noutput <= 0 || info->width == 0 || info->height == 0)
      continue;
    crtcs.push_back({info->x, info->y, info->width, info->height, info->noutput});
  }
  return crtcs;
}

bool displaysMirrored() {
  std::optional<std::vector<Crtc>> crtcs = activeCrtcs();
  return crtcs && isMirrored(*crtcs);
}

}  // namespace pondrel::DisplayMirroring
