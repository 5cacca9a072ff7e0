#pragma once

#include <optional>
#include <vector>

/// Whether the X screen mirrors a display, read through XRandR: a mirrored picture is one CRTC
/// driving several outputs, or two CRTCs scanning out the same area of the screen.
namespace pondrel::DisplayMirroring {

/// One active CRTC: the area of the screen it scans out and how many outputs it drives.
struct Crtc {
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  int outputCount = 0;
  bool operator==(const Crtc&) const = default;
};

/// Whether any CRTC drives two or more outputs, or two CRTCs have equal geometry.
bool isMirrored(const std::vector<Crtc>& crtcs);

/// The active CRTCs (a mode, at least one output, a non-empty area) of the default screen of
/// the display named by $DISPLAY; none without a display or without RandR 1.3.
std::optional<std::vector<Crtc>> activeCrtcs();

/// `isMirrored` of the active CRTCs; false when they cannot be read.
bool displaysMirrored();

}  // namespace pondrel::DisplayMirroring
