/*
 * Builds WidgetContentView faces for given displays and sizes and checks their texts, layout, text
 * fitting, colors and formatting. Face puts a view on a padded, fixed-size background, the way the
 * widget does, and looks up texts by object name. expectNothingClippedOrCut checks that every
 * visible text and the join pill fit inside the padding, then saves a picture. inkHeight and
 * unclippedInkHeight compare the height of drawn glyphs inside and outside the face, to catch
 * accents or descenders clipped by tight line heights. The rest test the static helpers:
 * countdown, when, tapURL and the color parsing.
 */
#include "widgetviews/WidgetContentView.h"

#include "core/base/Calendar.h"
#include "core/companion/WidgetLink.h"
#include "tests/support/app/Artifacts.h"
#include "tests/support/app/Pixels.h"
#include "widgetviews/WidgetBackground.h"
#include "widgetviews/WidgetColors.h"
#include "widgetviews/WidgetText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Monday 9 March 2026, 09:00 UTC.
const Date kNow = Calendar::utc().date(2026, 3, 9, 9, 0);

// An en_US locale and UTC calendar make times read like "11:00 AM" on any machine. The clock
// always returns kNow.
FormatContext utcContext() {
  return {QLocale(QStringLiteral("en_US")), Calendar::utc(), [] { return kNow; }};
}

// Every item lasts 1800 seconds; service and place are optional, and the last field is left empty.
WidgetSnapshot::Meeting item(std::string id, std::string title, Date start,
                             std::optional<std::string> service = std::nullopt,
                             std::optional<std::string> place = std::nullopt) {
  return {std::move(id), std::move(title), start, start + 1800, std::move(service), std::move(place), std::nullopt};
}

// Later meetings are titled "Later 0", "Later 1" and so on, starting at kNow + 7200 and ten
// minutes apart, so the first reads 11:00 AM.
WidgetDisplay meetingsDisplay(WidgetSnapshot::Meeting headline, bool isNow, bool canJoin, int laterCount,
                              std::optional<Date> pause = std::nullopt) {
  std::vector<WidgetSnapshot::Meeting> later;
  for (int index = 0; index < laterCount; ++index)
    later.push_back(item("l" + std::to_string(index), "Later " + std::to_string(index), kNow + 7200 + index * 600.0));
  return WidgetDisplay::meetings(std::move(headline), isNow, canJoin, std::move(later), pause);
}

/// The face on its padded background at the size's points, as the widget shows it.
struct Face {
  WidgetBackground root{WidgetSnapshot::Colors::ember(), 22};
  WidgetContentView* view;

  // The 16-pixel margins must match the padding that expectNothingClippedOrCut subtracts. The root
  // is shown off-screen and the layout activated, so every child has its final geometry before a
  // test reads it.
  Face(WidgetDisplay display, WidgetSize size) {
    root.setFixedSize(points(size));
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(16, 16, 16, 16);
    view = new WidgetContentView(std::move(display), WidgetSnapshot::Colors::ember(), size, kNow, utcContext());
    layout->addWidget(view);
    root.adjustSize();
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.show();
    layout->activate();
  }

  // Null when no text has that name, so callers that use the result check it first.
  WidgetText* text(const char* name) const { return view->findChild<WidgetText*>(QString::fromLatin1(name)); }
  QStringList texts(const char* name) const {
    QStringList result;
    for (WidgetText* found : view->findChildren<WidgetText*>(QString::fromLatin1(name)))
      result << found->text();
    return result;
  }
  // Null when the face has no join button.
  QWidget* join() const { return view->findChild<QWidget*>(QStringLiteral("join")); }
};

/// Every text of the face lies inside the padded area, gets the height its lines need and
/// is not cut; the join button keeps its size. Saves the picture for a look.
void expectNothingClippedOrCut(const Face& face, const QString& pictureName, bool allowCut = false) {
  // The background less its 16-pixel padding on each side.
  QRect inside = face.root.rect().adjusted(16, 16, -16, -16);
  for (WidgetText* text : face.view->findChildren<WidgetText*>()) {
    // A hidden text takes no place, so its geometry is not checked.
    if (!text->isVisibleTo(&face.root))
      continue;
    QRect area(text->mapTo(&face.root, QPoint(0, 0)), text->size());
    EXPECT_TRUE(inside.contains(area)) << text->text().toStdString() << " lies outside";
    // A text shorter than heightForWidth at its own width would lose lines to the layout.
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString() << " is squeezed";
    // Tests that shorten text on purpose pass `allowCut` to skip only this check.
    if (!allowCut) {
      EXPECT_FALSE(text->shown().cut) << text->text().toStdString() << " is cut";
    }
  }
  if (QWidget* pill = face.join()) {
    QRect area(pill->mapTo(&face.root, QPoint(0, 0)), pill->size());
    EXPECT_TRUE(inside.contains(area));
    // The pill keeps its own preferred height however the layout is squeezed.
    EXPECT_EQ(pill->height(), pill->sizeHint().height());
  }
  // The const_cast is only there because rendering takes a non-const widget.
  testing::rendered(const_cast<WidgetBackground&>(face.root)).save(testing::artifactPath(pictureName));
}

// Exactly six hex digits are accepted, with or without one '#', in either case, with spaces and
// tabs around them. Three or five digits, two hashes, a non-hex digit, a newline at either end and
// an empty string all give the fallback color.
TEST(WidgetContentViewTest, WidgetColorReadsSixDigitsOnly) {
  const QColor ember(0xFF, 0x5A, 0x36);
  for (const char* text : {"#FF5A36", "FF5A36", "#ff5a36", "  #FF5A36\t "})
    EXPECT_EQ(widgetColor(text, Qt::blue), ember) << text;
  for (const char* text : {"#F53", "#FF5A3", "##FF5A36", "#FF5A3G", "\n#FF5A36", "#FF5A36\n", ""})
    EXPECT_EQ(widgetColor(text, Qt::blue), QColor(Qt::blue)) << text;

  // When every input is invalid, each color falls back to its own default. The dim text color ends
  // up with about 70 percent opacity.
  WidgetColors colors = WidgetColors::from({"bad", "bad", "bad", "bad"});
  EXPECT_EQ(colors.background, QColor(Qt::black));
  EXPECT_EQ(colors.accent, QColor(255, 165, 0));
  EXPECT_EQ(colors.highlight, QColor(Qt::yellow));
  EXPECT_EQ(colors.onAccent, QColor(Qt::black));
  EXPECT_EQ(colors.text, QColor(Qt::white));
  EXPECT_NEAR(colors.dim.alphaF(), 0.7, 0.01);
}

// The three message states at both sizes: opening the app, no calendar access, and nothing coming
// up, with or without a pause. The pause at kNow + 3600 is written in the en_US format as 10:00
// AM.
TEST(WidgetContentViewTest, TheMessagesOfTheThreeStates) {
  struct Case {
    WidgetDisplay display;
    const char* title;
    const char* detail;
  };
  for (const Case& c : std::vector<Case>{
           {WidgetDisplay::openTheApp(), "Open Pondrel", "It shows your next meeting here while it runs."},
           {WidgetDisplay::noAccess(), "No calendar access", "Open Pondrel to allow it."},
           {WidgetDisplay::empty(std::nullopt), "Nothing coming up", "No meetings in the next two days."},
           {WidgetDisplay::empty(kNow + 3600), "Nothing coming up", "Alerts paused until 10:00 AM."},
       }) {
    for (WidgetSize size : {WidgetSize::small, WidgetSize::medium}) {
      Face face(c.display, size);
      EXPECT_EQ(face.texts("kicker"), QStringList{QStringLiteral("PONDREL")});
      EXPECT_EQ(face.texts("messageTitle"), QStringList{QString::fromUtf8(c.title)});
      EXPECT_EQ(face.texts("messageDetail"), QStringList{QString::fromUtf8(c.detail)});
      // The picture's name comes from the first four characters of the title plus the size.
      expectNothingClippedOrCut(face, QStringLiteral("widget-message-%1-%2.png")
                                          .arg(QString::fromUtf8(c.title).left(4))
                                          .arg(size == WidgetSize::small ? "small" : "medium"));
    }
  }
}

// 2520 seconds is under an hour, so the countdown shows 42:00 in minutes and seconds. The small
// face lists no later meetings, and its footer names the service in the dim color.
TEST(WidgetContentViewTest, SmallShowsTheHeadlineOnlyAndMediumThreeLaterWithACount) {
  Face small(meetingsDisplay(item("a", "Weekly sync", kNow + 2520, "Zoom"), false, false, 3), WidgetSize::small);
  EXPECT_EQ(small.texts("title"), QStringList{QStringLiteral("Weekly sync")});
  EXPECT_EQ(small.texts("kicker"), QStringList{QStringLiteral("NEXT")});
  EXPECT_EQ(small.texts("countdown"), QStringList{QStringLiteral("42:00")});
  EXPECT_TRUE(small.texts("laterTitle").isEmpty());
  EXPECT_EQ(small.texts("footer"), QStringList{QStringLiteral("Zoom")});
  EXPECT_EQ(small.text("footer")->style().color, small.view->colors().dim);
  expectNothingClippedOrCut(small, QStringLiteral("widget-small.png"));

  // With three later meetings the medium face shows all of them, with no "more" line and no
  // footer.
  Face three(meetingsDisplay(item("a", "Weekly sync", kNow + 2520), false, false, 3), WidgetSize::medium);
  EXPECT_EQ(three.texts("laterTitle").size(), 3);
  EXPECT_TRUE(three.texts("more").isEmpty());
  EXPECT_TRUE(three.texts("footer").isEmpty());

  // Three rows and the count of the rest, all whole inside the face.
  Face five(meetingsDisplay(item("a", "Weekly sync", kNow + 2520), false, false, 5), WidgetSize::medium);
  EXPECT_EQ(five.texts("laterTitle"),
            (QStringList{QStringLiteral("Later 0"), QStringLiteral("Later 1"), QStringLiteral("Later 2")}));
  EXPECT_EQ(five.texts("laterWhen").first(), QStringLiteral("11:00 AM"));
  EXPECT_EQ(five.texts("more"), QStringList{QStringLiteral("and 2 more")});
  expectNothingClippedOrCut(five, QStringLiteral("widget-medium-five-later.png"));

  // With no later meetings, the medium face still shows the heading and says nothing follows.
  Face none(meetingsDisplay(item("a", "Weekly sync", kNow + 2520), false, false, 0), WidgetSize::medium);
  EXPECT_EQ(none.texts("laterKicker"), QStringList{QStringLiteral("LATER")});
  EXPECT_EQ(none.texts("nothingLater"), QStringList{QStringLiteral("Nothing after this.")});
}

/// The rows with ink, top to bottom: how tall the drawn glyphs are.
int inkHeight(const QImage& image) {
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > 0) {
        top = top < 0 ? y : top;
        bottom = y;
        break;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

/// How tall the ink of `text`'s lines is when nothing clips it: the lines drawn in its fitted
/// font, a line height apart, with room to spare on every side.
int unclippedInkHeight(const WidgetText& text) {
  WidgetText::Fit fit = text.shown();
  QFontMetricsF metrics(fit.font);
  QImage image(text.width() + 40, static_cast<int>((fit.lines.size() + 4) * metrics.height()),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(fit.font);
  painter.setPen(Qt::white);
  double baseline = 2 * metrics.height();
  for (const QString& line : fit.lines) {
    painter.drawText(QPointF(20, baseline), line);
    baseline += metrics.height();
  }
  painter.end();
  return inkHeight(image);
}

// Texts whose style sets a nonzero lineHeight sit closer together than their font's natural
// spacing. This test checks that their glyphs still draw whole. The later meetings fall at kNow +
// 7200 (11:00 the same day), + 93600 (26 hours, the next day at 11:00) and + 266400 (74 hours,
// Thursday at 11:00). The two after those go into "and 2 more".
TEST(WidgetContentViewTest, TightLinesKeepEveryGlyphWhole) {
  struct Case {
    const char* name;
    std::string headline;
    std::vector<WidgetSnapshot::Meeting> later;
  };
  const Case cases[] = {
      // Accents over capitals, descenders, a comma after "Tomorrow" and a weekday.
      {"accents and descenders",
       "Weekly sync",
       {item("b", "\u00c9quipe review, quarterly", kNow + 7200), item("c", "\u00c5ngstr\u00f6m lunch", kNow + 93600),
        item("d", "Jury duty gjpqy", kNow + 266400), item("e", "Fifth", kNow + 300000),
        item("f", "Sixth", kNow + 310000)}},
      // Accents stacked two high reach above the face's own ascent.
      {"stacked accents",
       "\u1eaan \u1ea4p \u1ed6 review",
       {item("b", "\u1eaan \u1ea4p \u1ed6 review", kNow + 7200), item("c", "\u01fa gjpqy lunch", kNow + 93600),
        item("d", "\u1e16 review", kNow + 266400), item("e", "Fifth", kNow + 300000),
        item("f", "Sixth", kNow + 310000)}},
  };
  // The row positions of the first case; the second case must match them, so stacked accents never
  // move rows.
  std::vector<int> whenRows;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Face face(WidgetDisplay::meetings(item("a", c.headline, kNow + 2520), false, false, c.later, std::nullopt),
              WidgetSize::medium);
    EXPECT_EQ(face.texts("laterTitle").size(), 3);
    EXPECT_EQ(face.texts("laterWhen"), (QStringList{QStringLiteral("11:00 AM"), QStringLiteral("Tomorrow, 11:00 AM"),
                                                    QStringLiteral("Thu 11:00 AM")}));
    EXPECT_EQ(face.texts("more"), QStringList{QStringLiteral("and 2 more")});
    int tight = 0;
    for (WidgetText* text : face.view->findChildren<WidgetText*>()) {
      SCOPED_TRACE(text->text().toStdString());
      // Every glyph whole: the ink drawn in the face is all the ink the text has.
      EXPECT_EQ(inkHeight(testing::rendered(*text)), unclippedInkHeight(*text));
      if (text->style().lineHeight == 0)
        continue;
      ++tight;
      // A copy with the natural line height at the same width is taller, yet draws exactly the
      // same ink.
      WidgetText::Style loose = text->style();
      loose.lineHeight = 0;
      WidgetText whole(text->text(), loose);
      whole.resize(text->width(), whole.heightForWidth(text->width()));
      EXPECT_LT(text->height(), whole.height());
      EXPECT_EQ(inkHeight(testing::rendered(*text)), inkHeight(testing::rendered(whole)));
    }
    // At least eight texts of the face must have a tight line height for the checks above to mean
    // anything.
    EXPECT_GE(tight, 8);
    // A later title's ink stays inside its row, and the rows and their bars keep their places.
    for (WidgetText* title : face.view->findChildren<WidgetText*>(QStringLiteral("laterTitle"))) {
      // The title's geometry is in its parent's coordinates, so it is compared with the row's own
      // rectangle.
      QWidget* row = title->parentWidget();
      EXPECT_TRUE(row->rect().contains(title->geometry())) << title->text().toStdString();
    }
    // The top edges of the date texts, the bars and the "more" line, all in background
    // coordinates.
    std::vector<int> rows;
    for (WidgetText* when : face.view->findChildren<WidgetText*>(QStringLiteral("laterWhen")))
      rows.push_back(when->mapTo(&face.root, QPoint(0, 0)).y());
    for (QWidget* bar : face.view->findChildren<QWidget*>(QStringLiteral("laterBar")))
      rows.push_back(bar->mapTo(&face.root, QPoint(0, 0)).y());
    rows.push_back(face.text("more")->mapTo(&face.root, QPoint(0, 0)).y());
    if (whenRows.empty())
      whenRows = rows;
    else
      EXPECT_EQ(rows, whenRows);
    // Spaces in the case name become dashes in the picture's file name.
    expectNothingClippedOrCut(face, QStringLiteral("widget-medium-tight-lines-%1.png").arg(c.name).replace(' ', '-'));
  }
}

// The first later meeting has a calendar color and its bar takes that color; the second has none,
// so its bar takes the accent. Pixel (1, 14) of a bar is inside the bar.
TEST(WidgetContentViewTest, LaterBarsTakeTheCalendarColourOrTheAccent) {
  WidgetDisplay display = meetingsDisplay(item("a", "Weekly sync", kNow + 2520), false, false, 2);
  display.later[0].colorHex = "#2F7CF6";
  Face face(display, WidgetSize::medium);
  QImage image = testing::rendered(face.root);
  QList<QWidget*> bars = face.view->findChildren<QWidget*>(QStringLiteral("laterBar"));
  ASSERT_EQ(bars.size(), 2);
  auto middle = [&](QWidget* bar) { return image.pixelColor(bar->mapTo(&face.root, QPoint(1, 14))); };
  EXPECT_TRUE(testing::near(middle(bars[0]), QColor(0x2F, 0x7C, 0xF6)));
  EXPECT_TRUE(testing::near(middle(bars[1]), QColor(0xFF, 0x5A, 0x36)));
  // Transparent outside the rounded corners, the background inside.
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  EXPECT_TRUE(testing::near(image.pixelColor(182, 160), QColor(0x0B, 0x10, 0x20)));
}

// Up to an hour away the countdown is a timer: exactly 3600 seconds still gives "1:00:00". From
// 3601 seconds it turns into words. The half second in 59.5 counts as a whole one, giving "1:00".
// A start in the past reads "Started" only when the meeting is running, and otherwise stays at
// "0:00".
TEST(WidgetContentViewTest, CountdownTurnsIntoATimerAnHourBeforeTheStart) {
  EXPECT_EQ(WidgetContentView::countdown(item("a", "T", kNow + 3600), false, kNow), "1:00:00");
  EXPECT_EQ(WidgetContentView::countdown(item("a", "T", kNow + 3601), false, kNow), "in 1 hr");
  EXPECT_EQ(WidgetContentView::countdown(item("a", "T", kNow + 8100), false, kNow), "in 2 hr 15 min");
  EXPECT_EQ(WidgetContentView::countdown(item("a", "T", kNow + 59.5), false, kNow), "1:00");
  EXPECT_EQ(WidgetContentView::countdown(item("a", "T", kNow - 5), true, kNow), "Started");
  EXPECT_EQ(WidgetContentView::countdown(item("a", "T", kNow - 5), false, kNow), "0:00");

  Face face(meetingsDisplay(item("a", "Weekly sync", kNow + 600), false, false, 0), WidgetSize::small);
  // Moving the face one second on, 599 seconds remain, which shows as 9:59.
  face.view->advance(kNow + 1);
  EXPECT_EQ(face.texts("countdown"), QStringList{QStringLiteral("9:59")});
}

// A meeting started 180 seconds ago lasts 1800, so it ends 1620 seconds after 9:00 AM, at 9:27 AM.
// The headline's accessible name joins kicker, title, countdown, end time and join label with
// commas.
TEST(WidgetContentViewTest, RunningHeadlineAndTheFooterRules) {
  Face running(meetingsDisplay(item("a", "Weekly sync", kNow - 180, "Zoom"), true, true, 1), WidgetSize::medium);
  EXPECT_EQ(running.texts("kicker"), QStringList{QStringLiteral("NOW")});
  EXPECT_EQ(running.texts("countdown"), QStringList{QStringLiteral("Started")});
  EXPECT_EQ(running.texts("timeLine"), QStringList{QStringLiteral("Until 9:27 AM")});
  ASSERT_TRUE(running.join());
  EXPECT_EQ(running.join()->accessibleName(), QStringLiteral("Join Zoom"));
  EXPECT_EQ(running.view->findChild<QWidget*>(QStringLiteral("headline"))->accessibleName(),
            QStringLiteral("NOW, Weekly sync, Started, Until 9:27 AM, Join Zoom"));

  // A pause takes the place line's spot, but not the join button's.
  Face paused(meetingsDisplay(item("a", "Weekly sync", kNow + 1200, "Zoom", "Room 4"), false, false, 0, kNow + 3600),
              WidgetSize::small);
  // Without a join button, the pause fills the footer in the highlight color, even though the
  // meeting has a place.
  EXPECT_EQ(paused.texts("footer"), QStringList{QStringLiteral("Alerts paused until 10:00 AM")});
  EXPECT_EQ(paused.text("footer")->style().color, paused.view->colors().highlight);
  Face pausedJoin(meetingsDisplay(item("a", "Weekly sync", kNow + 600, "Zoom"), false, true, 0, kNow + 3600),
                  WidgetSize::small);
  // When the meeting can be joined, the join button wins, and the footer is left empty despite the
  // pause.
  EXPECT_TRUE(pausedJoin.join());
  EXPECT_TRUE(pausedJoin.texts("footer").isEmpty());

  // With no service, the footer shows the meeting's place.
  Face place(meetingsDisplay(item("a", "Lunch", kNow + 1200, std::nullopt, "Corner Caf\u00e9"), false, false, 0),
             WidgetSize::small);
  EXPECT_EQ(place.texts("footer"), QStringList{QStringLiteral("Corner Caf\u00e9")});
}

// At both sizes a title too long for two lines is shrunk to about 85 percent of its font size and
// then cut. The check passes `allowCut` because of that cut.
TEST(WidgetContentViewTest, LongTextsShrinkThenCutInsideTheWidget) {
  const std::string longTitle = "Quarterly planning review with the extended leadership team and partners";
  WidgetDisplay display = meetingsDisplay(item("a", longTitle, kNow + 600, "Microsoft Teams"), false, true, 4);
  display.later[0].title = longTitle;
  for (WidgetSize size : {WidgetSize::small, WidgetSize::medium}) {
    Face face(display, size);
    WidgetText* title = face.text("title");
    ASSERT_TRUE(title);
    WidgetText::Fit fit = title->shown();
    EXPECT_EQ(fit.lines.size(), 2);
    EXPECT_TRUE(fit.cut);
    EXPECT_NEAR(fit.font.pointSizeF() / title->style().font.pointSizeF(), 0.85, 0.01);
    expectNothingClippedOrCut(
        face, QStringLiteral("widget-long-%1.png").arg(size == WidgetSize::small ? "small" : "medium"), true);
  }
  // A service name too long for the small face cuts the button's text, not the button.
  Face longService(meetingsDisplay(item("a", "Sync", kNow + 600, "Very Long Conference Service Name"), false, true, 0),
                   WidgetSize::small);
  ASSERT_TRUE(longService.join());
  // The join button stays within 138 pixels; the service name is cut inside it.
  EXPECT_LE(longService.join()->width(), 138);
  expectNothingClippedOrCut(longService, QStringLiteral("widget-small-long-service.png"));
  // A relative countdown shrinks to fit the small face.
  Face later(meetingsDisplay(item("a", "Weekly sync", kNow + 8100), false, false, 0), WidgetSize::small);
  // The relative countdown shows in full in the small face, shrunk if need be.
  EXPECT_EQ(later.texts("countdown"), QStringList{QStringLiteral("in 2 hr 15 min")});
  expectNothingClippedOrCut(later, QStringLiteral("widget-small-relative.png"));
  // A two-line title that fits keeps its size and is not cut.
  Face twoLines(meetingsDisplay(item("a", "Design review of the settings", kNow + 600, "Zoom"), false, true, 3),
                WidgetSize::small);
  // A title that fits on two lines is left whole.
  EXPECT_FALSE(twoLines.text("title")->shown().cut);
  expectNothingClippedOrCut(twoLines, QStringLiteral("widget-small-two-lines-join.png"));
}

// Builds a title over a million characters long from a repeated phrase, and a usual long title ten
// phrases long. The giant must give the same two cut lines, the same geometry and the same join
// size as the usual one.
TEST(WidgetContentViewTest, AMegabyteTitleShowsItsFirstLinesWithAnEllipsisLikeALongOne) {
  const std::string words = "Quarterly planning review with the extended leadership team ";
  std::string huge;
  while (huge.size() < 1'000'000)
    huge += words;
  std::string longOne;
  for (int i = 0; i < 10; ++i)
    longOne += words;
  auto display = [](const std::string& title) {
    // The title also serves as the service name, so the join label carries the giant text too.
    WidgetDisplay shown = meetingsDisplay(item("a", title, kNow + 600, title), false, true, 2);
    shown.later[0].title = title;
    return shown;
  };
  for (WidgetSize size : {WidgetSize::small, WidgetSize::medium}) {
    SCOPED_TRACE(static_cast<int>(size));
    Face face(display(huge), size);
    Face usual(display(longOne), size);
    WidgetText* title = face.text("title");
    ASSERT_TRUE(title);
    // The text keeps its full length; only what is shown gets shortened.
    EXPECT_EQ(title->text().size(), static_cast<qsizetype>(huge.size()));
    WidgetText::Fit fit = title->shown();
    EXPECT_TRUE(fit.cut);
    EXPECT_EQ(fit.lines.size(), 2);
    EXPECT_EQ(fit.lines, usual.text("title")->shown().lines);
    EXPECT_TRUE(fit.lines.front().startsWith("Quarterly"));
    // The second line ends with a horizontal ellipsis.
    EXPECT_TRUE(fit.lines.back().endsWith(QChar(0x2026)));
    EXPECT_EQ(title->geometry(), usual.text("title")->geometry());
    // No text in the face shows even 2000 characters, however long its source.
    for (WidgetText* text : face.view->findChildren<WidgetText*>())
      EXPECT_LT(text->shown().lines.join(QString()).size(), 2000);
    // The join button names the service on one line, cut to the button's width.
    auto* join = qobject_cast<WidgetPill*>(face.join());
    ASSERT_TRUE(join);
    // The label holds "Join " plus the giant service name, so more than a million characters.
    EXPECT_GT(join->text().size(), 1'000'000);
    EXPECT_EQ(join->sizeHint(), qobject_cast<WidgetPill*>(usual.join())->sizeHint());
    expectNothingClippedOrCut(
        face, QStringLiteral("widget-megabyte-%1.png").arg(size == WidgetSize::small ? "small" : "medium"), true);
  }
}

// The same day shows only the time, the next day adds "Tomorrow,", and two days on shows the
// weekday: Wednesday after Monday.
TEST(WidgetContentViewTest, WhenSaysTodayTomorrowOrTheWeekday) {
  FormatContext context = utcContext();
  EXPECT_EQ(WidgetContentView::when(kNow + 3600, kNow, context), "10:00 AM");
  EXPECT_EQ(WidgetContentView::when(kNow + 86400, kNow, context), "Tomorrow, 9:00 AM");
  EXPECT_EQ(WidgetContentView::when(kNow + 2 * 86400, kNow, context), "Wed 9:00 AM");
}

// Only a display of meetings that can be joined gives the join link, built from the raw id with
// its spaces and bar. Every other display, including a meeting that cannot be joined yet, opens
// the app.
TEST(WidgetContentViewTest, TapURLJoinsOnlyWhileTheButtonShows) {
  WidgetSnapshot::Meeting meeting = item("id | with spaces", "T", kNow + 600, "Zoom");
  EXPECT_EQ(WidgetContentView::tapURL(WidgetDisplay::meetings(meeting, false, true, {}, std::nullopt)),
            WidgetLink::joinURL("id | with spaces"));
  const Url open = WidgetLink::openURL();
  for (const WidgetDisplay& display :
       {WidgetDisplay::openTheApp(), WidgetDisplay::noAccess(), WidgetDisplay::empty(std::nullopt),
        WidgetDisplay::meetings(meeting, false, false, {}, std::nullopt)})
    EXPECT_EQ(WidgetContentView::tapURL(display), open);
}

}  // namespace
}  // namespace pondrel
