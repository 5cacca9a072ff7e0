/*
 * Keeps the five looks' palettes in a table indexed by the `Look` value, and one file-scope
 * current look that `use` replaces and that every colour accessor reads at the moment it is
 * called. The palette colours are converted from the current palette's texts on each call, so a
 * change of look shows at the next paint without any notice. The fixed whites come from one helper
 * that varies only the alpha.
 */
#include "app/theme/Theme.h"

#include "app/theme/Accessibility.h"
#include "app/theme/ColorHex.h"

#include <array>
#include <cstddef>

namespace pondrel::Theme {

namespace {

// In the order of the `Look` cases, which index this table.
const std::array<Palette, 5> kPalettes{{
    {"#0B1020", "#FF5A36", "#FF7455", "#FFB04D", "#3DDC97", "#1A0A05"},  // ember
    {"#07131F", "#2F7CF6", "#4E91FF", "#7FD1FF", "#3DDC97", "#040B18"},  // harbor
    {"#0B1912", "#2FA36B", "#3DBA7E", "#D6E36A", "#9BE7C4", "#04140C"},  // moss
    {"#150C22", "#A25CF0", "#B377FF", "#F2A7E0", "#3DDC97", "#12061F"},  // plum
    {"#131316", "#E5484D", "#F2646A", "#F5C26B", "#3DDC97", "#1A0506"},  // graphite
}};

// Process-wide state with no lock. Colours asked for before `use` is first called come from the
// ember row.
Look currentLook = Look::ember;

const Palette& currentPalette() { return palette(currentLook); }

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity)); }

}  // namespace

Look look() { return currentLook; }

void use(Look look) {
  if (look == currentLook)
    return;
  currentLook = look;
}

const Palette& palette(Look look) {
  // A `Look` whose value lies outside the table, for example one cast from a stored number such as
  // 7, gets row 0 (ember) rather than a read past the array.
  auto index = static_cast<std::size_t>(look);
  return index < kPalettes.size() ? kPalettes[index] : kPalettes[0];
}

QColor background() { return colorOrBlack(currentPalette().background); }
QColor accent() { return colorOrBlack(currentPalette().accent); }
QColor accentHover() { return colorOrBlack(currentPalette().accentHover); }
QColor highlight() { return colorOrBlack(currentPalette().highlight); }
QColor go() { return colorOrBlack(currentPalette().go); }
QColor onAccent() { return colorOrBlack(currentPalette().onAccent); }

QColor text() { return white(1.0); }
QColor buttonFill() { return white(0.12); }
QColor buttonFillHover() { return white(0.22); }
QColor hairline() { return white(0.10); }

// The contrast setting is asked again at every call, so `dimmedWhite(0.6)` gives white at 0.6 or
// full white depending on the setting at that moment.
QColor dimmedWhite(double opacity) { return Accessibility::increaseContrast() ? white(1.0) : white(opacity); }

QColor contrastBorder() { return white(0.9); }

}  // namespace pondrel::Theme
