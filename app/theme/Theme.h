#pragma once

#include "app/theme/Palette.h"
#include "core/model/SettingsValues.h"

#include <QColor>

/// The current look, process-wide, and the colours every surface draws with. The settings
/// store, handed `use` by the program, makes the saved look current at start and on every
/// change; picture jobs make their chosen look current before drawing. Nothing is notified: views read the colours when they
/// paint, and a view that outlives a change of look (the panel) rebuilds itself.
/// Main thread only.
namespace pondrel::Theme {

/// The current look; ember until something else is made current.
Look look();
/// The same as `look()`.
inline Look current() { return look(); }

/// Makes `look` current; does nothing when it already is.
void use(Look look);

/// The palette of any look, without changing the current one.
const Palette& palette(Look look);

/// The current look's colours, read from its colour texts at every call (black when a
/// text cannot be read).
QColor background();
QColor accent();
QColor accentHover();
QColor highlight();
QColor go();
QColor onAccent();

/// Fixed whites: text on alert surfaces, button fills and hairlines.
QColor text();
QColor buttonFill();
QColor buttonFillHover();
QColor hairline();

/// White at `opacity` for secondary texts, plain white while the desktop asks for
/// increased contrast.
QColor dimmedWhite(double opacity);

/// Border of controls under increased contrast: white at 0.9.
QColor contrastBorder();

}  // namespace pondrel::Theme
