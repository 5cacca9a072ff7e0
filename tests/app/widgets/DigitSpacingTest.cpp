/*
 * Checks that every surface drawing digits gives a "1" no more room than other digits, and that a
 * ticking counter keeps its size, font and starting column. Each surface becomes a function from
 * text to a rendered image. It is built by a factory lambda and drawn either at the widget's own
 * preferred size or at a forced width. Ink is then found column by column in that image. The first
 * test compares the gaps measured around each digit, and the second compares every tick's drawing
 * with the first tick's.
 */
#include "app/headsup/BannerPreviewRow.h"
#include "app/theme/Fonts.h"
#include "app/widgets/WrappedText.h"
#include "widgetviews/WidgetText.h"

#include "support/app/Pixels.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

/// The runs of columns with ink, left to right.
QList<std::pair<int, int>> inkColumns(const QImage& image) {
  QList<std::pair<int, int>> runs;
  bool inRun = false;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y)
      ink = image.pixelColor(x, y).alpha() > 80;
    // A run opens at the first inked column after a blank one, and each later inked column moves
    // its end. For example, ink in columns 3 to 5 followed by a blank column 6 gives {3, 5}. A
    // pixel counts as ink only when its alpha is above 80, so faint antialiased edges neither join
    // runs nor widen them.
    if (ink && !inRun)
      runs.append({x, x});
    if (ink)
      runs.last().second = x;
    inRun = ink;
  }
  return runs;
}

int firstInkColumn(const QImage& image) {
  QList<std::pair<int, int>> runs = inkColumns(image);
  // -1 stands for an image with no ink at all.
  return runs.isEmpty() ? -1 : runs.first().first;
}

QImage drawnAtItsSize(QWidget& widget) {
  // Height-for-width widgets get the height they need at their hinted width, so the drawn height
  // matches that width rather than the plain size hint.
  QSize size = widget.sizeHint();
  if (widget.hasHeightForWidth())
    size.setHeight(widget.heightForWidth(size.width()));
  widget.resize(size);
  return rendered(widget);
}

// Every wrapped surface here shows one line that may shrink to 0.6 of its size. Only the size,
// wrap, alignment and counter flag vary between callers.
WrappedText::Style wrappedStyle(double size, bool counter, WrappedText::Wrap wrap, Qt::Alignment alignment) {
  return {.font = Fonts::rounded(size, QFont::Bold),
          .wrap = wrap,
          .maxLines = 1,
          .minimumScale = 0.6,
          .alignment = alignment,
          .counter = counter};
}

WidgetText::Style widgetStyle(bool counter) {
  // Only the counter flag varies between the two widget paths.
  return {Fonts::rounded(26, QFont::ExtraBold), Qt::white, 1, 0.6, counter, 0};
}

}  // namespace

// Every way a surface draws digits: the takeover's, panel's and banner's texts, the widget's
// texts and the morning preview's times.
TEST(DigitSpacing, AOneIsNeverSetFurtherFromItsNeighboursThanAnotherDigit) {
  // Fonts are loaded before any widget is built, so every measurement uses the app's rounded
  // fonts.
  Fonts::ensureLoaded();
  struct Path {
    const char* name;
    std::function<QImage(const QString&)> draw;
  };
  // Each factory captures its settings by value and returns a drawing function, so the table holds
  // independent closures built in one place.
  auto wrapped = [](double size, bool counter, WrappedText::Wrap wrap, Qt::Alignment alignment) {
    return [=](const QString& text) {
      WrappedText widget(text, wrappedStyle(size, counter, wrap, alignment));
      return drawnAtItsSize(widget);
    };
  };
  auto widget = [](bool counter) {
    return [=](const QString& text) {
      WidgetText widget(text, widgetStyle(counter));
      return drawnAtItsSize(widget);
    };
  };
  const Path paths[] = {
      {"one-line counter", wrapped(26, true, WrappedText::Wrap::none, Qt::AlignLeft)},
      {"centred counter", wrapped(44, true, WrappedText::Wrap::anywhere, Qt::AlignHCenter)},
      {"one-line text", wrapped(13, false, WrappedText::Wrap::none, Qt::AlignLeft)},
      {"wrapping text", wrapped(26, false, WrappedText::Wrap::anywhere, Qt::AlignLeft)},
      {"widget counter", widget(true)},
      {"widget text", widget(false)},
      {"preview time",
       [](const QString& text) {
         // Only the time column is kept, so the title's ink never counts. timeColumnWidth is
         // truncated to whole pixels.
         BannerPreviewRow row(text, QStringLiteral("Standup"), 1.3);
         QImage image = drawnAtItsSize(row);
         return image.copy(0, 0, static_cast<int>(row.timeColumnWidth()), image.height());
       }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    // Measures from the first inked column to the last, spanning any gaps between glyphs. For
    // example, runs {2, 8} and {12, 20} give 20 - 2 + 1 = 19. No ink gives 0.
    auto inkWidth = [&](const QString& text) {
      QList<std::pair<int, int>> runs = inkColumns(path.draw(text));
      return runs.isEmpty() ? 0 : runs.last().second - runs.first().first + 1;
    };
    // The room on both sides of a digit set between two zeros, whether the glyphs touch or not.
    int zero = inkWidth(QStringLiteral("0"));
    // Takes the ink of both zeros and of the digit alone away from the three-glyph width, leaving
    // only the gaps. For example, "050" inking 60 columns, with "0" at 18 and "5" at 16, leaves 60
    // - 36 - 16 = 8. The result goes negative when glyphs overlap.
    auto room = [&](QChar digit) {
      return inkWidth(QStringLiteral("0") + digit + QStringLiteral("0")) - 2 * zero - inkWidth(QString(digit));
    };
    // The widest room is taken over every digit except 1, including 0 set between zeros. Starting
    // at 0 means a negative room never lowers it.
    int widest = 0;
    for (char digit = '2'; digit <= '9'; ++digit)
      widest = std::max(widest, room(QChar(digit)));
    widest = std::max(widest, room(QChar('0')));
    // A "1" may have at most one column more room than the widest of the others.
    EXPECT_LE(room(QChar('1')), widest + 1);
  }
}

// A counter keeps its size and the words before its digits keep their place from one tick to
// the next, even where it has to shrink to fit.
TEST(DigitSpacing, ACounterKeepsItsSizeAndPlaceAsItTicks) {
  Fonts::ensureLoaded();
  const QStringList ticks = {QStringLiteral("Starts in 1:11"), QStringLiteral("Starts in 0:48"),
                             QStringLiteral("Starts in 4:06"), QStringLiteral("Starts in 1:10")};
  QFont font = Fonts::rounded(26, QFont::Bold);
  // Room for the narrowest tick at full size but not for the others: a counter measured by
  // the text it shows would shrink at some ticks and not at others.
  int narrow = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(ticks.first()))) + 1;
  // This box is 40 columns wider than the first tick's counter width, so the centred row has room
  // to spare.
  int wide = static_cast<int>(std::ceil(Fonts::counterWidth(ticks.first(), font))) + 40;
  struct Drawn {
    QSize sizeHint;
    double fontSize;
    int firstInk;
  };
  struct Row {
    const char* name;
    std::function<Drawn(const QString&)> draw;
  };
  // Each row forces the given width and the matching height, then records the size hint, the
  // design size of the font actually fitted, and the first inked column.
  auto wrapped = [](WrappedText::Wrap wrap, Qt::Alignment alignment, int width) {
    return [=](const QString& text) {
      WrappedText widget(text, wrappedStyle(26, true, wrap, alignment));
      widget.resize(width, widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height());
      return Drawn{widget.sizeHint(), Fonts::designSize(widget.fittedFont()), firstInkColumn(rendered(widget))};
    };
  };
  const Row rows[] = {
      {"one line, short of room", wrapped(WrappedText::Wrap::none, Qt::AlignLeft, narrow)},
      {"centred, short of room", wrapped(WrappedText::Wrap::anywhere, Qt::AlignHCenter, narrow)},
      {"centred in a wide box", wrapped(WrappedText::Wrap::anywhere, Qt::AlignHCenter, wide)},
      {"widget, short of room",
       [=](const QString& text) {
         WidgetText widget(text, widgetStyle(true));
         // The size hint's height is replaced by the height at the narrow width, so the comparison
         // covers the height the widget takes when squeezed.
         widget.resize(narrow, widget.heightForWidth(narrow));
         return Drawn{QSize(widget.sizeHint().width(), widget.heightForWidth(narrow)),
                      Fonts::designSize(widget.shown().font), firstInkColumn(rendered(widget))};
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every tick, the first one included, is compared with the first tick's drawing. A counter
    // sized by its own text would differ here in font size or in its first inked column.
    Drawn first = row.draw(ticks.first());
    for (const QString& tick : ticks) {
      SCOPED_TRACE(tick.toStdString());
      Drawn drawn = row.draw(tick);
      EXPECT_EQ(drawn.sizeHint.width(), first.sizeHint.width());
      EXPECT_EQ(drawn.sizeHint.height(), first.sizeHint.height());
      EXPECT_DOUBLE_EQ(drawn.fontSize, first.fontSize);
      EXPECT_EQ(drawn.firstInk, first.firstInk);
    }
  }
}
