/*
 * Checks how WrappedText lays text out: wrapping by words or anywhere within a line limit,
 * explicit line breaks, shrinking toward a minimum scale before cutting, a separate floor used
 * when height is short, one fitted size whatever the base font, and very large texts. Results are
 * queried at an explicit width through lineCount, fittedScale, isTruncated and heightForWidth. The
 * drawn image is then checked by counting ink bands or inked pixels.
 */
#include "app/widgets/WrappedText.h"

#include "app/theme/Fonts.h"

#include "support/app/Pixels.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <optional>

using namespace pondrel;
using namespace pondrel::testing;

TEST(WrappedText, WrapsAtWordsUpToItsLineLimit) {
  Fonts::ensureLoaded();
  QString words = "No meetings in the next 2 days. Go get lost in the work.";
  WrappedText free(words, {.font = Fonts::text(12.5), .wrap = WrappedText::Wrap::words});
  // The first text has no line limit; this one is the same sentence three times with a limit of 2.
  // At 200 pixels both must land on exactly two lines.
  WrappedText two(words + " " + words + " " + words,
                  {.font = Fonts::text(12.5), .wrap = WrappedText::Wrap::words, .maxLines = 2});
  for (WrappedText* text : {&free, &two}) {
    text->resize(200, text->heightForWidth(200));
    EXPECT_EQ(text->lineCount(200), 2);
    // A narrower width must need more height: 200 pixels against 2000.
    EXPECT_GT(text->heightForWidth(200), text->heightForWidth(2000));
    // Ink in the lower half: the second line is drawn.
    QImage image = rendered(*text);
    int ink = 0;
    // Only the lower half is scanned, and any nonzero alpha counts, so more than 20 inked pixels
    // there show that the second line was drawn.
    for (int y = image.height() / 2; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ink += image.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(ink, 20);
  }
}

TEST(WrappedText, LineBreaksStartNewDrawnLinesWithinTheLimit) {
  Fonts::ensureLoaded();
  struct Row {
    const char* name;
    QString text;
    WrappedText::Wrap wrap;
    int maxLines;
    int lines;
  };
  // CR LF counts as a single break, and the last row's four lines are held to two by the limit.
  const Row rows[] = {
      {"a place on two lines", "Café Lumen\n418 Valencia Street, San Francisco, CA", WrappedText::Wrap::anywhere, 2, 2},
      {"a break written as CR LF", "Café Lumen\r\n418 Valencia Street", WrappedText::Wrap::anywhere, 2, 2},
      {"three paragraphs", "Tests pass.\nShall I push?\nOr open a pull request?", WrappedText::Wrap::words, 9, 3},
      {"breaks count against the limit", "One\nTwo\nThree\nFour", WrappedText::Wrap::anywhere, 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WrappedText text(row.text, {.font = Fonts::text(16), .wrap = row.wrap, .maxLines = row.maxLines});
    text.resize(1200, text.heightForWidth(1200));
    EXPECT_EQ(text.lineCount(1200), row.lines);
    EXPECT_EQ(inkBands(rendered(text)), row.lines);
    // The widest line, not the whole text on one line, sets the width it asks for.
    EXPECT_LT(text.sizeHint().width(), QFontMetricsF(Fonts::text(16)).horizontalAdvance(row.text));
  }
}

TEST(WrappedText, ShrinksBeforeItCutsInEachWrap) {
  Fonts::ensureLoaded();
  QString longTitle = "Quarterly planning review with the platform and billing teams";
  struct Row {
    const char* name;
    WrappedText::Wrap wrap;
    int maxLines;
    double minimumScale;
    /// Of the text's one-line width at full size.
    double width;
    bool shrinks;
    /// None where the shrunk font's rounding decides.
    std::optional<bool> truncated;
  };
  const Row rows[] = {
      {"fits as it is", WrappedText::Wrap::anywhere, 2, 0.5, 2, false, false},
      {"shrinks to fit two lines", WrappedText::Wrap::anywhere, 2, 0.3, 0.4, true, false},
      {"cut at the line limit", WrappedText::Wrap::anywhere, 1, 1, 0.5, false, true},
      {"one line shrinks", WrappedText::Wrap::none, 1, 0.8, 0.9, true, std::nullopt},
      {"one line cut after shrinking", WrappedText::Wrap::none, 1, 0.8, 0.5, true, true},
  };
  QFont font = Fonts::text(14);
  double natural = QFontMetricsF(font).horizontalAdvance(longTitle);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Widths are fractions of the one-line advance at full size. For example, 0.4 leaves about 2.5
    // lines of text for two lines, which needs a scale of roughly 0.8 or less.
    int width = static_cast<int>(natural * row.width);
    WrappedText text(longTitle,
                     {.font = font, .wrap = row.wrap, .maxLines = row.maxLines, .minimumScale = row.minimumScale});
    text.resize(width, 40);
    // fittedScale drops below 1 exactly where the row expects shrinking, and never below its
    // minimum.
    EXPECT_EQ(text.fittedScale(width) < 1, row.shrinks);
    EXPECT_GE(text.fittedScale(width), row.minimumScale);
    // Truncation is checked only where the row gives an answer.
    if (row.truncated) {
      EXPECT_EQ(text.isTruncated(width), *row.truncated);
    }
    EXPECT_LE(text.lineCount(width), row.maxLines);
  }
}

TEST(WrappedText, ShortOfHeightItShrinksToItsOwnFloorButNeverGrowsPastItsWidthFit) {
  Fonts::ensureLoaded();
  const QString once = QStringLiteral("Quarterly planning with the extended leadership group and partners");
  const QFont font = Fonts::rounded(88, QFont::ExtraBold);
  const int width = 1200;
  struct Row {
    const char* name;
    QString text;
    /// Unset: the short-height scale stays the width's floor.
    std::optional<double> shortHeightScale;
    /// Of the height the text asks for at its width.
    double height;
    double smallest;
    double largest;
    bool cut;
  };
  const Row rows[] = {
      {"a short title shrinks for height", once, 0.5, 0.75, 0.5, 0.99, false},
      {"and no further than its floor", once, 0.5, 0.1, 0.5, 0.5, true},
      {"without a floor of its own it goes down to the width's", once, std::nullopt, 0.1, 0.35, 0.35, false},
      {"a long title its width made smaller keeps that size", once + " " + once + " " + once, 0.5, 0.5, 0.36, 0.49,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row shares a 0.35 width floor. setShortHeightScale adds a separate floor that is used
    // when height is short.
    WrappedText text(row.text, {.font = font, .maxLines = 3, .minimumScale = 0.35});
    if (row.shortHeightScale)
      text.setShortHeightScale(*row.shortHeightScale);
    // This is the scale chosen by width alone, before the height is cut.
    double widthFit = text.fittedScale(width);
    EXPECT_FALSE(text.isTruncated(width));
    // The height is set to a fraction of what the text asks for at this width; 0.75 leaves three
    // quarters of it.
    text.resize(width, static_cast<int>(text.heightForWidth(width) * row.height));
    double scale = text.fittedScale(width);
    EXPECT_GE(scale, row.smallest - 1e-9);
    EXPECT_LE(scale, row.largest + 1e-9);
    // A short height may only shrink the text further. Once the width fit is under the 0.5 floor,
    // height changes nothing and the scale stays the width's.
    EXPECT_LE(scale, widthFit);
    if (widthFit < 0.5) {
      EXPECT_DOUBLE_EQ(scale, widthFit);
    }
    EXPECT_EQ(text.isTruncated(width), row.cut);
    EXPECT_EQ(inkBands(rendered(text)), text.lineCount(width));
    // What a column may take from it: every line at the smallest size it may shrink to.
    EXPECT_LE(text.heightAtSmallestScale(width), text.heightForWidth(width));
    // The smallest-scale height equals the plain height only where width alone already pushed the
    // scale under 0.5.
    EXPECT_EQ(text.heightAtSmallestScale(width) == text.heightForWidth(width), widthFit < 0.5);
  }
}

TEST(WrappedText, OneTextAtOneWidthShrinksToOneSizeWhateverItsOwn) {
  Fonts::ensureLoaded();
  const QString once = QStringLiteral("Quarterly planning with the extended leadership group and partners");
  for (const QString& text : {once + " " + once, once + " " + once + " " + once}) {
    for (int width : {904, 1200}) {
      SCOPED_TRACE(text.size());
      SCOPED_TRACE(width);
      WrappedText plain(text, {.font = Fonts::rounded(88, QFont::ExtraBold), .maxLines = 3, .minimumScale = 0.2});
      // The large font is 1.3 times the plain one, and both must end at the same point size at
      // each width.
      WrappedText large(text, {.font = Fonts::rounded(88 * 1.3, QFont::ExtraBold), .maxLines = 3, .minimumScale = 0.2});
      for (WrappedText* shown : {&plain, &large})
        shown->resize(width, shown->heightForWidth(width));
      // These guards ensure the plain text really shrinks and the large one is not stopped by its
      // 0.2 floor.
      ASSERT_LT(plain.fittedScale(width), 1);
      ASSERT_GT(large.fittedScale(width), 0.2);
      EXPECT_DOUBLE_EQ(large.fittedFont().pointSizeF(), plain.fittedFont().pointSizeF());
    }
  }
}

TEST(WrappedText, AMegabyteOfTextShowsWhatTheStartOfItWouldWithAnEllipsis) {
  Fonts::ensureLoaded();
  const QString words = QStringLiteral("Quarterly planning review with the platform and billing teams ");
  // Integer division plus one extra copy puts the length past 1,000,000 characters.
  const QString huge = words.repeated(1'000'000 / words.size() + 1);
  // Twelve copies give the beginning that the huge text is compared with.
  const QString start = words.repeated(12);
  struct Row {
    const char* name;
    WrappedText::Style style;
    int width;
  };
  const Row rows[] = {
      {"a takeover's title", {.font = Fonts::rounded(88, QFont::ExtraBold), .maxLines = 3, .minimumScale = 0.35}, 1200},
      {"a banner's title",
       {.font = Fonts::rounded(17, QFont::Bold), .wrap = WrappedText::Wrap::words, .maxLines = 2},
       400},
      {"a panel row", {.font = Fonts::rounded(13), .wrap = WrappedText::Wrap::none, .minimumScale = 0.85}, 300},
      {"no line limit", {.font = Fonts::rounded(12.5), .wrap = WrappedText::Wrap::words}, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WrappedText whole(huge, row.style);
    WrappedText beginning(start, row.style);
    for (WrappedText* text : {&whole, &beginning})
      text->resize(row.width, text->heightForWidth(row.width));
    EXPECT_EQ(whole.text(), huge);
    EXPECT_TRUE(whole.isTruncated(row.width));
    QString shown = whole.shownText(row.width);
    EXPECT_TRUE(shown.startsWith(words.left(20)));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // However long the input, the shown text stays under 20,000 characters.
    EXPECT_LT(shown.size(), 20'000);
    // A text without a line limit shows as much as it can; the others show what its start does.
    if (row.style.maxLines > 0 || row.style.wrap == WrappedText::Wrap::none) {
      EXPECT_EQ(shown, beginning.shownText(row.width));
      EXPECT_EQ(whole.lineCount(row.width), beginning.lineCount(row.width));
      EXPECT_EQ(whole.fittedScale(row.width), beginning.fittedScale(row.width));
      EXPECT_EQ(whole.heightForWidth(row.width), beginning.heightForWidth(row.width));
    }
    EXPECT_GT(inkBands(rendered(whole)), 0);
  }
}
