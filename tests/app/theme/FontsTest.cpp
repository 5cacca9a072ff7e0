#include "app/theme/Fonts.h"
#include "app/theme/Symbols.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextCharFormat>

#include <gtest/gtest.h>

using namespace pondrel;

TEST(Fonts, PackagedFamiliesResolve) {
  EXPECT_EQ(QFontInfo(Fonts::text(17, QFont::Bold)).family(), Fonts::kTextFamily);
  EXPECT_EQ(QFontInfo(Fonts::text(72, QFont::ExtraBold)).weight(), QFont::ExtraBold);
  // The rounded family has a face for every weight the surfaces ask for, heavy included.
  for (QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold, QFont::ExtraBold}) {
    QFontInfo rounded(Fonts::rounded(20, weight));
    EXPECT_EQ(rounded.family(), Fonts::kRoundedFamily);
    EXPECT_EQ(rounded.weight(), weight);
  }
  EXPECT_EQ(QFontInfo(Fonts::symbols(12)).family(), Fonts::kSymbolsFamily);
}

TEST(Fonts, AlertFontMultipliesTheDesignSizeByTheTextScale) {
  EXPECT_DOUBLE_EQ(alertTextScale(true), 1.3);
  EXPECT_DOUBLE_EQ(alertTextScale(false), 1.0);
  QFont large = alertFont(88, QFont::ExtraBold, alertTextScale(true));
  EXPECT_NEAR(Fonts::designSize(large), 114.4, 1e-9);
  EXPECT_EQ(large.weight(), QFont::ExtraBold);
  EXPECT_EQ(QFontInfo(large).family(), Fonts::kRoundedFamily);
  EXPECT_NEAR(Fonts::designSize(alertFont(88, QFont::ExtraBold, 1.0)), 88, 1e-9);
  // A design size is logical pixels: a 96-dpi device draws 88 pixels tall text.
  EXPECT_NEAR(QFontInfo(alertFont(88, QFont::ExtraBold, 1.0)).pixelSize(), 88, 1);
}

TEST(Fonts, TabularDigitsKeepCountersTheSameWidth) {
  for (const QFont& font : {Fonts::text(26, QFont::Bold), alertFont(44, QFont::Bold, 1.3), Fonts::rounded(13)}) {
    SCOPED_TRACE(font.family().toStdString());
    double width = Fonts::tabularWidth("Starts in 0:00", font);
    for (const char* other : {"Starts in 1:11", "Starts in 8:47", "Starts in 1:07"})
      EXPECT_NEAR(Fonts::tabularWidth(other, font), width, 0.01) << other;
    // Each digit takes the widest digit's cell.
    EXPECT_NEAR(Fonts::tabularWidth("1111", font), 4 * Fonts::digitCellWidth(font), 0.01);
  }
}

TEST(Fonts, TabularDigitsStayInTheFaceOfTheirWords) {
  QFont font = alertFont(44, QFont::Bold, 1.0);
  auto formats = Fonts::tabularDigitFormats("in 12:05", font);
  QList<int> starts;
  for (const auto& range : formats) {
    starts << range.start;
    EXPECT_EQ(range.length, 1);
    EXPECT_EQ(range.format.font().family(), font.family());
    EXPECT_EQ(range.format.font().weight(), font.weight());
  }
  // The digits and the characters before them.
  EXPECT_EQ(starts, QList<int>({2, 3, 4, 5, 6, 7}));

  // A digit drawn alone is the face's own glyph, pixel for pixel.
  for (QString digit : {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("8")}) {
    SCOPED_TRACE(digit.toStdString());
    auto draw = [&](bool tabular) {
      QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.setPen(Qt::black);
      painter.setFont(font);
      if (tabular)
        Fonts::drawTabular(painter, QPointF(4, 4), digit, font);
      else
        painter.drawText(QPointF(4, 4 + QFontMetricsF(font).ascent()), digit);
      return image;
    };
    EXPECT_EQ(draw(true), draw(false));
  }
}

TEST(Symbols, EveryNamedSymbolIsInTheFont) {
  QFontMetricsF metrics(Fonts::symbols(20));
  for (const char* name :
       {"arrow.up.forward", "bell", "bell.slash.fill", "calendar.badge.clock", "exclamationmark.bubble.fill",
        "exclamationmark.triangle.fill", "gearshape.fill", "hand.raised.fill", "lock.fill", "pause.circle",
        "pause.circle.fill", "person.2.fill", "play.fill", "power", "rectangle.on.rectangle", "sparkles",
        "speaker.wave.2.fill", "sun.max.fill", "timer", "video.fill", "xmark", "xmark.circle.fill"}) {
    SCOPED_TRACE(name);
    auto glyph = Symbols::glyph(name);
    ASSERT_TRUE(glyph);
    EXPECT_TRUE(metrics.inFont(glyph->at(0)));
  }
  EXPECT_EQ(Symbols::glyph("no.such.symbol"), std::nullopt);
}

TEST(Symbols, DrawsInTheGivenColourAndNothingForAnUnknownName) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    Symbols::draw(painter, QRectF(0, 0, 40, 40), "no.such.symbol", 30, Qt::red);
  }
  EXPECT_EQ(image, [] {
    QImage empty(40, 40, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
  }());
  {
    QPainter painter(&image);
    Symbols::draw(painter, QRectF(0, 0, 40, 40), "lock.fill", 30, Qt::red);
  }
  int red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (image.pixelColor(x, y) == QColor(Qt::red))
        ++red;
  EXPECT_GT(red, 50);
}
