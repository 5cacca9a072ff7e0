#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <QList>

class QPainter;

/// The fonts of every surface, all from Debian packages: Dosis (fonts-dosis), a rounded sans
/// with weights up to extra bold, for the alert surfaces and the panel's controls; Inter
/// (fonts-inter) for plain text; DejaVu Sans (fonts-dejavu-core) for digits of equal width;
/// Material Design Icons (fonts-materialdesignicons-webfont) for symbols. Sizes are design
/// sizes in logical pixels, the unit every layout here uses; Qt fonts take points, at 96
/// logical dots per inch.
namespace pondrel::Fonts {

inline const QString kTextFamily = QStringLiteral("Inter");
inline const QString kRoundedFamily = QStringLiteral("Dosis");
inline const QString kDigitsFamily = QStringLiteral("DejaVu Sans");
inline const QString kSymbolsFamily = QStringLiteral("Material Design Icons");

/// Makes sure the four families are known to Qt, loading the packaged files directly
/// when the desktop's font configuration does not list them. Cheap after the first call.
void ensureLoaded();

/// Inter at `size` logical pixels.
QFont text(double size, QFont::Weight weight = QFont::Normal);
/// Dosis at `size` logical pixels: the rounded design, used wherever a surface asks for it.
/// The alert surfaces' heavy weight is QFont::ExtraBold, its heaviest face.
QFont rounded(double size, QFont::Weight weight = QFont::Normal);
/// DejaVu Sans, whose digits all have one width, at the size and weight of `like`.
QFont digits(const QFont& like);
/// The symbol font at `size` logical pixels; it has one weight.
QFont symbols(double size);

/// The design size (logical pixels) of a font made here.
double designSize(const QFont& font);

/// Character formats that set every digit of `text` in `digits(font)`, so live counters
/// keep their width; the rest keeps `font`.
QList<QTextLayout::FormatRange> tabularDigitFormats(const QString& text, const QFont& font);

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
