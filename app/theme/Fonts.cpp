#include "app/theme/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTextCharFormat>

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
    {kDigitsFamily, "/usr/share/fonts/truetype/dejavu", "DejaVuSans*.ttf"},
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

QFont digits(const QFont& like) {
  QFont font = like;
  font.setFamily(kDigitsFamily);
  return font;
}

QFont symbols(double size) { return sized(kSymbolsFamily, size, QFont::Normal); }

double designSize(const QFont& font) { return font.pointSizeF() / kPointsPerPixel; }

QList<QTextLayout::FormatRange> tabularDigitFormats(const QString& text, const QFont& font) {
  QList<QTextLayout::FormatRange> formats;
  QTextCharFormat digitFormat;
  digitFormat.setFont(digits(font));
  for (qsizetype i = 0; i < text.size();) {
    if (!text[i].isDigit()) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && text[end].isDigit())
      ++end;
    formats.append({static_cast<int>(i), static_cast<int>(end - i), digitFormat});
    i = end;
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
