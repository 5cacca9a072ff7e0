#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <QList>

class QPainter;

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

/// Character formats that give every digit of `text` a cell as wide as the widest digit of
/// `font`, the digit centred in it, so a live counter keeps its width and stays in the face
/// of its words. Qt has no switch for a font's own tabular figures, so the cell is made with
/// letter spacing: half the digit's slack after the character before it, half after the
/// digit. The digits and the characters before them are never kerned, whichever digits
/// they are.
QList<QTextLayout::FormatRange> tabularDigitFormats(const QString& text, const QFont& font);

/// The width of the widest digit of `font`: the cell of each digit.
double digitCellWidth(const QFont& font);
/// Width of `text` drawn with tabular digits.
double tabularWidth(const QString& text, const QFont& font);
/// Draws `text` on one line with tabular digits, its top-left corner at `topLeft`.
void drawTabular(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font);

}  // namespace pondrel::Fonts

namespace pondrel {

/// Alert text: the rounded font at `size` multiplied by the surface's text scale
/// (`alertTextScale`).
QFont alertFont(double size, QFont::Weight weight, double scale);

/// The text scale of the alert surfaces: 1.3 with the large-text setting, else 1.0.
inline constexpr double kLargeAlertTextScale = 1.3;
constexpr double alertTextScale(bool largeText) { return largeText ? kLargeAlertTextScale : 1.0; }

}  // namespace pondrel
