/*
 * Tests the widget's command-line parsing and NextMeetingWidget run on a fake clock and scheduler.
 * The fixture writes widget files into a temporary folder and builds options that give the widget
 * the fake clock's time and record every opened link. Tests move time forward with
 * `scheduler.advance` and read what the view shows through the object names of its texts and its
 * join pill. That covers when entries switch, when the countdown ticks, when the half-hourly
 * rebuild happens, what clicks open, and how watching the folder brings in rewritten files.
 */
#include "widget/NextMeetingWidget.h"

#include "core/companion/WidgetLink.h"
#include "tests/support/app/Artifacts.h"
#include "tests/support/app/CoordinatorFakes.h"
#include "tests/support/app/EventWaiting.h"
#include "tests/support/app/Pixels.h"
#include "widget/NextMeetingWidgetView.h"
#include "widget/WidgetCommandLine.h"
#include "widgetviews/WidgetContentView.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetText.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using testing::FakeClock;
using testing::FakeScheduler;

// The palette every written snapshot carries; a readable file must show these colors.
const WidgetSnapshot::Colors kHarbor{"#07131F", "#2F7CF6", "#7FD1FF", "#040B18"};

// Gathers the text of each WidgetText with this object name inside the content, in the order
// findChildren returns them.
QStringList textsOf(const NextMeetingWidgetView& view, const char* name) {
  QStringList result;
  for (WidgetText* text : view.content()->findChildren<WidgetText*>(QString::fromLatin1(name)))
    result << text->text();
  return result;
}

// The first matching text, or an empty string when the face has none.
QString textOf(const NextMeetingWidgetView& view, const char* name) {
  QStringList texts = textsOf(view, name);
  return texts.isEmpty() ? QString() : texts.front();
}

// The join pill's label, or an empty string when the face shows no join button.
QString joinText(const NextMeetingWidgetView& view) {
  auto* pill = view.content()->findChild<WidgetPill*>(QStringLiteral("join"));
  return pill ? pill->text() : QString();
}

struct WidgetTest : ::testing::Test {
  QTemporaryDir folder;
  std::filesystem::path data{folder.path().toStdString()};
  std::optional<std::filesystem::path> file = WidgetFile::location(data, "group");
  // FakeScheduler gets the same clock whose `now` the options hand the widget as its time.
  FakeClock clock;
  FakeScheduler scheduler{clock};
  std::vector<std::string> opened;

  // Preview and size vary by test, and every link the widget opens is appended to `opened`.
  NextMeetingWidget::Options options(WidgetSize size = WidgetSize::medium, bool preview = false) {
    return {size,       preview,
            file,       [this] { return clock.now; },
            &scheduler, [this](const Url& url) { opened.push_back(url.text()); }};
  }

  // Starts `startsIn` seconds after the fake now and lasts half an hour.
  WidgetSnapshot::Meeting meeting(std::string id, std::string title, double startsIn) {
    return {std::move(id), std::move(title), clock.now + startsIn, clock.now + startsIn + 1800, "Zoom", {}, {}};
  }

  // The snapshot is stamped with the current fake time. ASSERT_TRUE in this void helper returns
  // only from the helper, so the test itself keeps running after a failed write.
  void write(std::vector<WidgetSnapshot::Meeting> meetings) {
    ASSERT_TRUE(WidgetFile::write({clock.now, true, std::nullopt, kHarbor, std::move(meetings)}, file));
  }

  // WA_DontShowOnScreen lets the view lay out and take events without a visible window. The click
  // lands 20 pixels in from the left and bottom edges.
  static void click(NextMeetingWidgetView* view) {
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, view->height() - 20));
  }
};

// The program name is put in front, as the real argument list has it.
TEST(WidgetCommandLineTest, SizeAndPreview) {
  auto parse = [](QStringList arguments) {
    arguments.prepend(QStringLiteral("pondrel-widget"));
    return WidgetCommandLine::parse(arguments);
  };
  // With no arguments the widget is medium-sized and not a preview.
  EXPECT_EQ(parse({}), (WidgetCommandLine{WidgetSize::medium, false}));
  EXPECT_EQ(parse({"--size", "small"}), (WidgetCommandLine{WidgetSize::small, false}));
  // Both "--size value" and "--size=value" are accepted, in any order with other flags.
  EXPECT_EQ(parse({"--preview", "--size=medium"}), (WidgetCommandLine{WidgetSize::medium, true}));
  // A missing size, an unknown size and an unknown flag each make parsing fail.
  for (const QStringList& wrong : {QStringList{"--size"}, QStringList{"--size", "large"}, QStringList{"--big"}})
    EXPECT_FALSE(parse(wrong)) << wrong.join(' ').toStdString();
  // Help and the version answer whatever else is given.
  WidgetCommandLine help;
  // Help wins over errors and over the version flag, whatever their order.
  help.help = true;
  WidgetCommandLine version;
  version.version = true;
  EXPECT_EQ(parse({"--help"}), help);
  EXPECT_EQ(parse({"--big", "-h"}), help);
  EXPECT_EQ(parse({"--version", "--help"}), help);
  // The version flag wins over an invalid size given before it.
  EXPECT_EQ(parse({"--size", "large", "--version"}), version);
}

// Checks the preview at both sizes: same headline, join label and countdown, with the later
// meetings listed only at medium size.
TEST_F(WidgetTest, PreviewShowsTheSampleAndOnlyTheMediumSizeListsLaterMeetings) {
  for (WidgetSize size : {WidgetSize::medium, WidgetSize::small}) {
    NextMeetingWidget widget(options(size, true));
    NextMeetingWidgetView& view = *widget.view();
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    EXPECT_EQ(view.widgetSize(), size);
    // The view takes the fixed point size of its layout and not a size computed from its content.
    EXPECT_EQ(view.QWidget::size(), points(size)) << "fixed size of the layout";
    EXPECT_EQ(textOf(view, "title"), QStringLiteral("Weekly sync"));
    EXPECT_EQ(joinText(view), QStringLiteral("Join Zoom"));
    // The sample headline starts 720 seconds ahead, shown as minutes and seconds.
    EXPECT_EQ(textOf(view, "countdown"), QStringLiteral("12:00"));
    QStringList later = textsOf(view, "laterTitle");
    if (size == WidgetSize::medium) {
      ASSERT_EQ(later.size(), 2);
      EXPECT_EQ(later[0], QStringLiteral("Design review"));
      EXPECT_TRUE(later[1].startsWith(QStringLiteral("1:1 with ")));
    } else {
      EXPECT_TRUE(later.isEmpty());
      EXPECT_TRUE(textOf(view, "laterKicker").isEmpty());
    }
    // Nothing of the face is cut or leaves the widget.
    for (WidgetText* text : view.content()->findChildren<WidgetText*>()) {
      // `shown().cut` means the fitted text lost part of its content.
      EXPECT_FALSE(text->shown().cut) << text->objectName().toStdString();
      // The text's rectangle in view coordinates must lie wholly inside the view.
      QRect inWidget(text->mapTo(&view, QPoint(0, 0)), text->size());
      EXPECT_TRUE(view.rect().contains(inWidget)) << text->objectName().toStdString();
    }
    // Saves each size's picture as an artifact to look at later.
    testing::rendered(view).save(testing::artifactPath(size == WidgetSize::medium
                                                           ? QStringLiteral("widget-preview-medium.png")
                                                           : QStringLiteral("widget-preview-small.png")));
  }
}

// In order: the preview joins sample-1; with no file, clicking opens the app; with a meeting 7200
// seconds away, clicking still opens the app; after 6300 seconds only 900 remain, so clicking
// joins. The id "m 1" shows up percent-encoded as "m%201".
TEST_F(WidgetTest, AClickJoinsWhileTheHeadlineCanBeJoinedElseOpensPondrel) {
  NextMeetingWidget preview(options(WidgetSize::medium, true));
  click(preview.view());
  NextMeetingWidget noFile(options());
  click(noFile.view());
  write({meeting("m 1", "Far off", 7200)});
  NextMeetingWidget notYet(options());
  click(notYet.view());
  scheduler.advance(7200 - 900);
  click(notYet.view());
  EXPECT_EQ(opened, (std::vector<std::string>{"pondrel://widget-join?id=sample-1", "pondrel://widget-open",
                                              "pondrel://widget-open", "pondrel://widget-join?id=m%201"}));
}

// The meeting 7200 seconds out gives the seven entries traced in the provider tests. The checks
// below follow them one by one.
TEST_F(WidgetTest, EntriesSwitchAtTheirDatesAndTheCountdownTicksOnlyWhileLive) {
  write({meeting("m1", "Planning", 7200)});
  NextMeetingWidget widget(options());
  NextMeetingWidgetView& view = *widget.view();
  ASSERT_EQ(widget.timeline().entries.size(), 7u);
  EXPECT_EQ(view.entry().colors, kHarbor);
  EXPECT_FALSE(view.entry().display.canJoin);
  // The widget ticks already, before the join window opens.
  EXPECT_TRUE(widget.isTicking());
  EXPECT_EQ(joinText(view), QString());

  // 900 seconds before the start, the join entry takes over and the countdown shows 15:00.
  scheduler.advance(7200 - 900);
  EXPECT_TRUE(view.entry().display.canJoin);
  EXPECT_EQ(joinText(view), QStringLiteral("Join Zoom"));
  EXPECT_EQ(textOf(view, "countdown"), QStringLiteral("15:00"));
  // Sixty one-second repaints later, the countdown reads a minute less.
  scheduler.advance(60);
  EXPECT_EQ(textOf(view, "countdown"), QStringLiteral("14:00")) << "the one-second repaint moves it on";

  // 6300 + 60 + 840 = 7200, the start: the meeting is now running, and a fixed label replaces the
  // countdown.
  scheduler.advance(840);
  EXPECT_TRUE(view.entry().display.isNow);
  EXPECT_EQ(textOf(view, "countdown"), QStringLiteral("Started"));
  EXPECT_FALSE(widget.isTicking()) << "no repaint while nothing counts down";

  // Another 1800 seconds brings the meeting's end, and nothing else is planned.
  scheduler.advance(1800);
  EXPECT_EQ(view.entry().display.kind, WidgetDisplay::Kind::empty);
  EXPECT_EQ(textOf(view, "messageTitle"), QStringLiteral("Nothing coming up"));
}

// The widget starts with no file, and the file is written only afterwards. Time is moved on
// without processing events, so the change can only arrive through the timeline rebuild.
TEST_F(WidgetTest, ANewTimelineHalfAnHourLaterPicksUpTheFile) {
  NextMeetingWidget widget(options());
  EXPECT_EQ(textOf(*widget.view(), "messageTitle"), QStringLiteral("Open Pondrel"));
  EXPECT_FALSE(widget.isTicking());
  write({meeting("m1", "Retro", 5400)});
  // One second before the rebuild the old fallback still shows.
  scheduler.advance(1799);
  EXPECT_EQ(textOf(*widget.view(), "messageTitle"), QStringLiteral("Open Pondrel"));
  scheduler.advance(1);
  EXPECT_EQ(textOf(*widget.view(), "title"), QStringLiteral("Retro"));
  // The rebuilt timeline again asks for the next rebuild 1800 seconds on.
  EXPECT_EQ(widget.timeline().reloadAt, clock.now + 1800);
}

TEST_F(WidgetTest, AFileReplacedInItsFolderIsShownWithoutARestart) {
  // Started before the application ever wrote: the folder is made and watched.
  NextMeetingWidget widget(options());
  // Watching begins even though no file has been written yet.
  ASSERT_TRUE(widget.isWatchingFolder());
  EXPECT_EQ(textOf(*widget.view(), "messageTitle"), QStringLiteral("Open Pondrel"));
  write({meeting("m1", "Standup", 3000)});
  // The folder watch reports through the event loop, so events are processed until the title
  // appears.
  EXPECT_TRUE(
      testing::processEventsUntil([&] { return textOf(*widget.view(), "title") == QStringLiteral("Standup"); }));
  // A second write over an existing file must be noticed too, not only the first creation.
  write({meeting("m2", "Roadmap", 3000)});
  EXPECT_TRUE(
      testing::processEventsUntil([&] { return textOf(*widget.view(), "title") == QStringLiteral("Roadmap"); }));
}

// Checks that watching stops when the folder is deleted and starts again when a later write brings
// the folder back.
TEST_F(WidgetTest, AFileWrittenAgainAfterItsFolderWentIsShownWithoutARestart) {
  NextMeetingWidget widget(options());
  write({meeting("m1", "Standup", 3000)});
  ASSERT_TRUE(
      testing::processEventsUntil([&] { return textOf(*widget.view(), "title") == QStringLiteral("Standup"); }));
  std::filesystem::remove_all(file->parent_path());
  // Losing the folder ends the watch; the test waits for the widget to notice.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !widget.isWatchingFolder(); }));
  // The application makes the folder again as it writes.
  write({meeting("m2", "Roadmap", 3000)});
  EXPECT_TRUE(
      testing::processEventsUntil([&] { return textOf(*widget.view(), "title") == QStringLiteral("Roadmap"); }));
  // After the folder comes back, it is watched again.
  EXPECT_TRUE(widget.isWatchingFolder());
}

// The location for an empty group name: nothing is watched, and the fallback shows in the ember
// colors.
TEST_F(WidgetTest, WithoutAWidgetFileNothingIsWatched) {
  file = WidgetFile::location(data, "");
  NextMeetingWidget widget(options());
  EXPECT_FALSE(widget.isWatchingFolder());
  EXPECT_EQ(textOf(*widget.view(), "messageTitle"), QStringLiteral("Open Pondrel"));
  EXPECT_EQ(widget.view()->entry().colors, WidgetSnapshot::Colors::ember());
}

}  // namespace
}  // namespace pondrel
