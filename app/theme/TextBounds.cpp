#include "app/theme/TextBounds.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace pondrel::TextBounds {

namespace {

/// Enough text after the cut for the boundary search to see the whole character it falls in.
constexpr qsizetype kBoundaryLookahead = 64;

}  // namespace

QString shownPart(const QString& text, int lines) {
  qsizetype limit = kCharactersPerLine * (lines > 0 ? lines : kLinesWithoutLimit);
  if (text.size() <= limit)
    return text;
  // Only the neighbourhood of the cut is searched: a finder over the whole text would read
  // all of it.
  QStringView window = QStringView(text).left(std::min(text.size(), limit + kBoundaryLookahead));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
  finder.setPosition(limit);
  qsizetype cut = finder.isAtBoundary() ? limit : std::max<qsizetype>(0, finder.toPreviousBoundary());
  QStringView kept = window.left(cut);
  while (!kept.isEmpty() && kept.back().isSpace())
    kept.chop(1);
  return kept.toString() + QChar(0x2026);
}

}  // namespace pondrel::TextBounds
