/*
 * Checks that plainToolTip makes any text display literally, keeping markup characters, entities,
 * spacing, line breaks and non-Latin letters, and that a very long text is cut short and ends with
 * an ellipsis character.
 */
#include "app/widgets/PlainToolTip.h"

#include "support/app/OutsideText.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

TEST(PlainToolTip, EveryTextReadsAsItStandsOnceShown) {
  MarkupBait bait;
  const QString texts[] = {
      bait.text(),
      QStringLiteral("Tom & Jerry"),
      QStringLiteral("&lt;b&gt; written out"),
      QStringLiteral("a < b and c > d"),
      QStringLiteral("Should I update\n  the sample data?  \n\n"),
      QStringLiteral("  two  spaces  "),
      QStringLiteral("Caf\u00e9 \u65e5\u672c"),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    QWidget row;
    row.setToolTip(plainToolTip(text));
    // Every text meets the same expectation, including the markup bait, whose picture must never
    // be loaded.
    EXPECT_EQ(showEverything(row, text), (Showings{0, 1}));
  }
  EXPECT_FALSE(bait.pictureOpened());
  EXPECT_TRUE(plainToolTip({}).isEmpty());
}

TEST(PlainToolTip, AVeryLongTextIsCutWithAnEllipsis) {
  QString body = QStringLiteral("Should I update the sample data? ").repeated(30'000);
  QString shown = toolTipAsShown(plainToolTip(body));
  EXPECT_LT(shown.size(), 10'000);
  // Everything but the final ellipsis (U+2026) must be a prefix of the original text.
  EXPECT_TRUE(body.startsWith(shown.chopped(1)));
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
}
