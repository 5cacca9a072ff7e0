/*
 * Tests TextBounds::shownPart, which keeps text up to a character budget of lines ×
 * kCharactersPerLine and cuts longer text with an ellipsis.
 */
#include "app/theme/TextBounds.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(TextBounds, ShortTextsStayWholeAndLongOnesAreCutBetweenCharactersWithAnEllipsis) {
  // A 2-line budget, the line count each row passes except the 0 row.
  const qsizetype limit = 2 * TextBounds::kCharactersPerLine;
  const QString ellipsis(QChar(0x2026));
  auto as = [](qsizetype count) { return QString(count, QLatin1Char('a')); };
  struct Row {
    const char* name;
    QString text;
    int lines;
    QString shown;
  };
  const Row rows[] = {
      {"a short title", QStringLiteral("Weekly sync"), 2, QStringLiteral("Weekly sync")},
      {"exactly at the limit", as(limit), 2, as(limit)},
      {"one past the limit", as(limit + 1), 2, as(limit) + ellipsis},
      {"no line limit of its own", as(TextBounds::kLinesWithoutLimit * TextBounds::kCharactersPerLine + 5), 0,
       as(TextBounds::kLinesWithoutLimit * TextBounds::kCharactersPerLine) + ellipsis},
      {"an emoji across the cut", as(limit - 1) + QString::fromUtf8("\U0001F600") + "b", 2, as(limit - 1) + ellipsis},
      {"an accent across the cut", as(limit - 1) + QString::fromUtf8("e\u0301b"), 2, as(limit - 1) + ellipsis},
      {"spaces before the cut", as(limit - 3) + "    b", 2, as(limit - 3) + ellipsis},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextBounds::shownPart(row.text, row.lines), row.shown);
  }
}
