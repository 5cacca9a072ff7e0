/*
 * Makes the three font families in logical-pixel design sizes, converting to points at 72/96. The
 * first font request runs `ensureLoaded`, which adds the packaged files of any family the font
 * database lacks. The digit helpers measure a counter's widest rendering so a ticking number keeps
 * its width.
 */
#include "app/theme/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>

namespace pondrel::Fonts {

namespace {

// 72 points per inch over 96 logical pixels per inch: 20 pixels become 15 points.
constexpr double kPointsPerPixel = 72.0 / 96.0;

struct PackagedFamily {
  const QString& family;
  const char* folder;
  const char* pattern;
};

// A family's folder is read only when Qt does not already list it.
const PackagedFamily kPackaged[] = {
    {kTextFamily, "/usr/share/fonts/opentype/inter", "Inter-*.otf"},
    {kRoundedFamily, "/usr/share/fonts/opentype/dosis", "Dosis-*.otf"},
    {kSymbolsFamily, "/usr/share/fonts/truetype/materialdesignicons-webfont", "materialdesignicons-webfont.ttf"},
};

void loadFolder(const PackagedFamily& packaged) {
  QDir folder(QString::fromLatin1(packaged.folder));
  for (const QString& name : folder.entryList({QString::fromLatin1(packaged.pattern)}, QDir::Files))
    QFontDatabase::addApplicationFont(folder.filePath(name));
}

QFont sized(const QString& family, double size, QFont::Weight weight) {
  ensureLoaded();
  QFont font(family);
  font.setPointSizeF(size * kPointsPerPixel);
  font.setWeight(weight);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

void ensureLoaded() {
  // A function-local static is initialised once, so later calls only check it.
  static const bool loaded = [] {
    const QStringList known = QFontDatabase::families();
    for (const PackagedFamily& packaged : kPackaged)
      if (!known.contains(packaged.family))
        loadFolder(packaged);
    return true;
  }();
  (void)loaded;
}

QFont text(double size, QFont::Weight weight) { return sized(kTextFamily, size, weight); }

QFont rounded(double size, QFont::Weight weight) { return sized(kRoundedFamily, size, weight); }

QFont symbols(double size) { return sized(kSymbolsFamily, size, QFont::Normal); }

// The inverse of `sized`: 15 points give back 20.
double designSize(const QFont& font) { return font.pointSizeF() / kPointsPerPixel; }

QChar widestDigit(const QFont& font) {
  QFontMetricsF metrics(font);
  QChar widest = u'0';
  // Strictly wider replaces it, so among equal advances the lowest digit wins.
  for (char16_t digit = u'1'; digit <= u'9'; ++digit)
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
      widest = QChar(digit);
  return widest;
}

QString widestRendering(const QString& text, const QFont& font) {
  QString widest = text;
  QChar digit = widestDigit(font);
  for (QChar& c : widest)
    if (c >= u'0' && c <= u'9')
      c = digit;
  return widest;
}

double counterWidth(const QString& text, const QFont& font) {
  QFontMetricsF metrics(font);
  return std::max(metrics.horizontalAdvance(widestRendering(text, font)), metrics.horizontalAdvance(text));
}

}  // namespace pondrel::Fonts

namespace pondrel {

// The scale multiplies the design size: 20 at 1.3 gives Dosis at 26 pixels.
QFont alertFont(double size, QFont::Weight weight, double scale) { return Fonts::rounded(size * scale, weight); }

}  // namespace pondrel
