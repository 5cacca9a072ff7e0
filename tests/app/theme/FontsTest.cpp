/*
 * Tests the font and symbol helpers. The packaged text, rounded and symbol families must resolve
 * by name and weight. alertFont must multiply a design size by the text scale. Counter widths must
 * be reserved from the widest digit so ticking numbers never reflow. Named symbols must map to
 * glyphs in the symbol font and draw in the given colour.
 */
#include "app/theme/Fonts.h"
#include "app/theme/Symbols.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pondrel;

TEST(Fonts, PackagedFamiliesResolve) {
  // QFontInfo reports the font actually resolved, so a matching family means the packaged font was
  // found rather than a substitute.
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
  // 88 × 1.3 = 114.4. The weight and the rounded family carry over unchanged.
  EXPECT_NEAR(Fonts::designSize(large), 114.4, 1e-9);
  EXPECT_EQ(large.weight(), QFont::ExtraBold);
  EXPECT_EQ(QFontInfo(large).family(), Fonts::kRoundedFamily);
  EXPECT_NEAR(Fonts::designSize(alertFont(88, QFont::ExtraBold, 1.0)), 88, 1e-9);
  // A design size is logical pixels: a 96-dpi device draws 88 pixels tall text.
  EXPECT_NEAR(QFontInfo(alertFont(88, QFont::ExtraBold, 1.0)).pixelSize(), 88, 1);
}

TEST(Fonts, ACounterReservesTheWidthOfItsWidestRendering) {
  // Three fonts of different families, sizes and scales, so the reservation is not tied to one
  // font's digit widths.
  for (const QFont& font : {Fonts::text(26, QFont::Bold), alertFont(44, QFont::Bold, 1.3), Fonts::rounded(13)}) {
    SCOPED_TRACE(font.family().toStdString());
    QFontMetricsF metrics(font);
    // Every string of the same shape with other digits reserves this same width, and its real
    // advance never exceeds it.
    double reserved = Fonts::counterWidth("Starts in 0:00", font);
    for (const char* other : {"Starts in 1:11", "Starts in 8:47", "Starts in 1:07", "Starts in 9:59"}) {
      SCOPED_TRACE(other);
      EXPECT_NEAR(Fonts::counterWidth(other, font), reserved, 0.01);
      EXPECT_LE(metrics.horizontalAdvance(other), reserved + 0.01);
    }
    // Only the digits change; another pattern reserves another width.
    EXPECT_EQ(Fonts::widestRendering("in 12:05 min", font),
              QStringLiteral("in %1%1:%1%1 min").arg(Fonts::widestDigit(font)));
    // One more digit is a different pattern, so it reserves more width.
    EXPECT_GT(Fonts::counterWidth("Starts in 10:00", font), reserved);
  }
}

TEST(Symbols, EveryNamedSymbolIsInTheFont) {
  QFontMetricsF metrics(Fonts::symbols(20));
  for (const char* name : {"arrow.up.forward",
                           "bell",
                           "bell.slash.fill",
                           "calendar.badge.clock",
                           "exclamationmark.bubble.fill",
                           "exclamationmark.triangle.fill",
                           "gearshape.fill",
                           "hand.raised.fill",
                           "lock.fill",
                           "pause.circle",
                           "pause.circle.fill",
                           "person.2.fill",
                           "play.fill",
                           "power",
                           "rectangle.on.rectangle",
                           "sparkles",
                           "speaker.wave.2.fill",
                           "sun.max.fill",
                           "timer",
                           "video.fill",
                           "xmark",
                           "xmark.circle.fill"}) {
    SCOPED_TRACE(name);
    // glyph returns an optional string. Its first character must exist in the symbol font.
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
    // An unknown name paints nothing, so the image stays equal to a fresh transparent one.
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
  // More than 50 pure red pixels shows the glyph was painted in the colour given.
  EXPECT_GT(red, 50);
}
