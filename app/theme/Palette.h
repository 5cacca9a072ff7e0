#pragma once

#include <string>

namespace pondrel {

/// One look's six colour texts ("#" and six hexadecimal digits). They stay texts until a
/// view draws them (`colorFromPondrelHex`).
struct Palette {
  /// The base of the takeover, banner and panel surfaces.
  std::string background;
  /// Primary buttons, switches, selected chips, the takeover's waiting line.
  std::string accent;
  /// Accent fills under the pointer.
  std::string accentHover;
  /// Headlines, labels and emphasis.
  std::string highlight;
  /// Positive status marks.
  std::string go;
  /// Text and icons drawn on an accent fill.
  std::string onAccent;

  bool operator==(const Palette&) const = default;
};

}  // namespace pondrel
