#pragma once

#include <QFont>
#include <QString>

/// The fonts of every surface, all from Debian packages: Dosis (fonts-dosis), a rounded sans
/// with weights up to extra bold, for the alert surfaces and the panel's controls; Inter
/// (fonts-inter) for plain text; Material Design Icons (fonts-materialdesignicons-webfont)
/// for symbols. Sizes are design
/// sizes in logical pixels, the unit every layout here uses; Qt fonts take points, at 96
/// logical dots per inch.
namespace pondrel::Fonts {

inline const QString kTextFamily = QStringLiteral("Inter");
inline const QString kRoundedFamily = QStringLiteral("Dosis");
inline const QString kSymbolsFamily = QStringLiteral("Material Design Icons");

/// Makes sure the three families are known to Qt, loading the packaged files directly
/// when the desktop's font configuration does not list them. Cheap after the first call.
void ensureLoaded();

/// Inter at `size` logical pixels.
QFont text(double size, QFont::Weight weight = QFont::Normal);
/// Dosis at `size` logical pixels: the rounded design, used wherever a surface asks for it.
/// The alert surfaces' heavy weight is QFont::ExtraBold, its heaviest face.
QFont rounded(double size, QFont::Weight weight = QFont::Normal);
/// The symbol font at `size` logical pixels; it has one weight.
QFont symbols(double size);

/// The design size (logical pixels) of a font made here.
double designSize(const QFont& font);

// Digits are set in the face's own widths: Dosis has no tabular figures, and its "1" is
// half as wide as its "0", so a digit centred in a cell of the widest digit stands apart
// from its neighbours. A ticking counter keeps its place instead by reserving the width
// of its widest rendering.

/// The digit of `font` with the largest advance.
QChar widestDigit(const QFont& font);
/// `text` with each of its digits replaced by the widest digit of `font`: the widest
/// rendering of a counter that shows the same pattern.
QString widestRendering(const QString& text, const QFont& font);
/// The width a ticking counter showing `text` reserves: that of its widest rendering, or
/// of `text` itself where the face's kerning makes it wider still.
double counterWidth(const QString& text, const QFont& font);

}  // namespace pondrel::Fonts

namespace pondrel {

/// Alert text: the rounded font at `size` multiplied by the surface's text scale
/// (`alertTextScale`).
QFont alertFont(double size, QFont::Weight weight, double scale);

/// The text scale of the alert surfaces: 1.3 with the large-text setting, else 1.0.
inline constexpr double kLargeAlertTextScale = 1.3;
constexpr double alertTextScale(bool largeText) { return largeText ? kLargeAlertTextScale : 1.0; }

}  // namespace pondrel
