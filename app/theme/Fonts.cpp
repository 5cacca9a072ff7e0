#include "app/theme/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pondrel::Fonts {

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0;

struct PackagedFamily {
  const QString& family;
  const char* folder;
  const char* pattern;
};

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

double designSize(const QFont& font) { return font.pointSizeF() / kPointsPerPixel; }

namespace {

/// The font without any letter spacing, as the digits' own advances are measured.
QFont unspaced(const QFont& font) {
  QFont plain = font;
  plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return plain;
}

double baseSpacing(const QFont& font) {
  return font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0.0;
}

/// Text advances are kept in 64ths of a pixel: slack split in those units adds up exactly.
long long sixtyFourths(double pixels) { return std::llround(pixels * 64); }

long long digitCell(const QFontMetricsF& metrics) {
  long long widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit)
    widest = std::max(widest, sixtyFourths(metrics.horizontalAdvance(QChar(digit))));
  return widest;
}

}  // namespace

double digitCellWidth(const QFont& font) { return static_cast<double>(digitCell(QFontMetricsF(unspaced(font)))) / 64; }

QList<QTextLayout::FormatRange> tabularDigitFormats(const QString& text, const QFont& font) {
  QFontMetricsF metrics(unspaced(font));
  long long cell = digitCell(metrics);
  double base = baseSpacing(font);
  // The extra advance after each character: a digit's slack is split around it.
  std::vector<long long> extra(static_cast<std::size_t>(text.size()), 0);
  std::vector<bool> formatted(static_cast<std::size_t>(text.size()), false);
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c < u'0' || c > u'9')
      continue;
    long long slack = cell - sixtyFourths(metrics.horizontalAdvance(c));
    auto at = static_cast<std::size_t>(i);
    formatted[at] = true;
    if (i > 0) {
      extra[at - 1] += slack / 2;
      extra[at] += slack - slack / 2;
      formatted[at - 1] = true;
    } else {
      // Nothing comes before: the first digit takes its whole cell after it.
      extra[at] += slack;
    }
  }
  QList<QTextLayout::FormatRange> formats;
  for (qsizetype i = 0; i < text.size(); ++i) {
    auto at = static_cast<std::size_t>(i);
    if (!formatted[at])
      continue;
    QFont spaced = font;
    spaced.setKerning(false);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, base + static_cast<double>(extra[at]) / 64);
    QTextCharFormat format;
    format.setFont(spaced);
    formats.append({static_cast<int>(i), 1, format});
  }
  return formats;
}

namespace {

void layOut(QTextLayout& layout, const QString& text, const QFont& font) {
  layout.setText(text);
  layout.setFont(font);
  layout.setFormats(tabularDigitFormats(text, font));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid())
    line.setLineWidth(1e6);
  layout.endLayout();
}

}  // namespace

double tabularWidth(const QString& text, const QFont& font) {
  QTextLayout layout;
  layOut(layout, text, font);
  return layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0.0;
}

void drawTabular(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font) {
  QTextLayout layout;
  layOut(layout, text, font);
  layout.draw(&painter, topLeft);
}

}  // namespace pondrel::Fonts

namespace pondrel {

QFont alertFont(double size, QFont::Weight weight, double scale) { return Fonts::rounded(size * scale, weight); }

}  // namespace pondrel
