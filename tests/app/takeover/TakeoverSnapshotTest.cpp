/*
 * Tests the takeover snapshot in two ways: rendering a takeover to a PNG through the command-line
 * job, and building root views for each named sample variant. runJob passes a snapshotTakeover job
 * to CommandLineJobs::run and keeps only the status and the error text. The other tests call
 * TakeoverSnapshot::rootView or shownTakeover with a TakeoverScope's context and inspect the
 * widget tree they return. The layout tests resize a shown view and flush posted layout requests
 * before they read fitted sizes. Tests that let the job switch the process-wide look set ember
 * back at the end.
 */
#include "app/takeover/TakeoverSnapshot.h"
#include "app/widgets/PictureSamples.h"

#include "app/program/CommandLineJobs.h"
#include "app/takeover/AttentionTakeoverView.h"
#include "app/takeover/MeetingTakeoverView.h"
#include "app/takeover/PondrelButton.h"
#include "app/takeover/TakeoverBox.h"
#include "app/takeover/TakeoverButtonArea.h"
#include "app/takeover/TakeoverColumn.h"
#include "app/takeover/TakeoverSurface.h"
#include "app/theme/ColorHex.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "app/widgets/WrappedText.h"

#include "support/app/Pixels.h"
#include "support/app/TakeoverSamples.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

/// Runs the picture job as the command line does.
int runJob(const std::string& path, std::optional<std::string> variant, CommandLine::PictureOptions options,
           std::string* err = nullptr) {
  // The designated initialisers leave every other Job field at its default, and the variant is
  // moved in because runJob takes it by value.
  CommandLine::Job job{.kind = CommandLine::JobKind::snapshotTakeover, .path = path, .variant = std::move(variant)};
  std::ostringstream out, errors;
  // Normal output is thrown away. Callers read the status, where 0 means the picture was written
  // and 1 means a failure, plus the error text.
  int status = CommandLineJobs::run(job, options, out, errors);
  // err is optional, so callers that check only the status pass nothing and no copy is made.
  if (err)
    *err = errors.str();
  return status;
}

}  // namespace

// With no screen size the picture takes the default 1728x1117, and an explicit size is used as
// given. The look asked for also becomes the current Theme look.
TEST(TakeoverSnapshot, PictureHasTheScreenSizeAndTheLooksBackground) {
  TakeoverScope scope;
  QTemporaryDir folder;
  struct Row {
    Look look;
    std::optional<CommandLine::ScreenSize> screen;
    QSize size;
  };
  // Two looks at the default size, then one look at an explicit 1440x900.
  for (Row row : {Row{Look::ember, std::nullopt, {1728, 1117}}, Row{Look::plum, std::nullopt, {1728, 1117}},
                  Row{Look::ember, CommandLine::ScreenSize{1440, 900}, {1440, 900}}}) {
    // Each row writes to the same file name and overwrites the picture from the row before.
    std::string path = folder.filePath("t.png").toStdString();
    ASSERT_EQ(runJob(path, std::nullopt, {.look = row.look, .largeText = false, .screen = row.screen}), 0);
    // The job switches the process-wide look, not only the look of the picture.
    EXPECT_EQ(Theme::look(), row.look);
    QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.size(), row.size);
    // The corner pixel at (4,4) should be the look's background at 96% alpha. A tolerance of 2
    // allows for rounding when the picture is saved and read back.
    QColor expected = colorOrBlack(Theme::palette(row.look).background);
    expected.setAlphaF(0.96f);
    EXPECT_TRUE(near(image.pixelColor(4, 4), expected, 2))
        << image.pixelColor(4, 4).name(QColor::HexArgb).toStdString();
  }
  // Guards that the two looks really differ, so the first two rows test something different.
  EXPECT_NE(Theme::palette(Look::plum).background, Theme::palette(Look::ember).background);
  // The job left the last row's look in place, so the default is restored for later tests.
  Theme::use(Look::ember);
}

// Zero, a side far past kLargestSide, and a negative side are each rejected with status 1. The
// file is never created, and the error names the path and the range 1..kLargestSide.
TEST(TakeoverSnapshot, ScreenSizesOutOfRangeWriteNothing) {
  TakeoverScope scope;
  QTemporaryDir folder;
  // One path serves every size, so the check after each run proves that no rejected size wrote
  // anything.
  std::string path = folder.filePath("t.png").toStdString();
  for (CommandLine::ScreenSize size :
       {CommandLine::ScreenSize{0, 900}, CommandLine::ScreenSize{100000, 900}, CommandLine::ScreenSize{1440, -5}}) {
    std::string err;
    EXPECT_EQ(runJob(path, std::nullopt, {.look = std::nullopt, .largeText = false, .screen = size}, &err), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(err, "Could not write " + path + ": The screen size must be between 1 and " +
                       std::to_string(TakeoverSnapshot::kLargestSide) + " pixels on each side.\n");
  }
}

TEST(TakeoverSnapshot, AFileThatCannotBeWrittenFailsWithTheReason) {
  TakeoverScope scope;
  QTemporaryDir folder;
  // The "missing" subfolder does not exist inside the temporary folder, so the write has to fail.
  std::string path = folder.filePath("missing/t.png").toStdString();
  std::string err;
  // Empty options mean the default look, normal text and the default screen.
  EXPECT_EQ(runJob(path, std::nullopt, {}, &err), 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  // The writer's reason names the file, so it is said alone, once.
  EXPECT_TRUE(err.starts_with("Could not write the picture to " + path + ": ")) << err;
  EXPECT_TRUE(err.ends_with(".\n")) << err;
  // Exactly one newline shows that the writer's reason is not followed by a second message from
  // the job.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(TakeoverSnapshot, MeetingVariantsShowTheirSamples) {
  TakeoverScope scope;
  struct Row {
    std::string variant;
    std::string title, countdown, when, calendar;
    std::vector<std::string> buttons;
    int companions;
    std::string hint;
  };
  const std::vector<std::string> snoozes{"Snooze 1 min", "Snooze 2 min", "Snooze 5 min"};
  // snooze offers four snooze lengths instead of three, double adds two companion rows, and
  // reminder has no "Until it starts" choice and its own hint.
  const Row rows[] = {
      {"meeting",
       "Weekly sync",
       "Starts in 0:58",
       "8:00 to 8:30 AM",
       "Work",
       {"Join Zoom", "Snooze 1 min", "Snooze 2 min", "Snooze 5 min", "Until it starts", "Dismiss"},
       0,
       "Return to join. Esc to dismiss."},
      {"snooze",
       "Weekly sync",
       "Starts in 0:58",
       "8:00 to 8:30 AM",
       "Work",
       {"Join Zoom", "Snooze 1 min", "Snooze 5 min", "Snooze 10 min", "Snooze 15 min", "Until it starts", "Dismiss"},
       0,
       "Return to join. Esc to dismiss."},
      {"double",
       "Weekly sync",
       "Starts in 0:58",
       "8:00 to 8:30 AM",
       "Work",
       {"Join Zoom", "Snooze 1 min", "Snooze 2 min", "Snooze 5 min", "Until it starts", "Dismiss"},
       2,
       "Return to join. Esc to dismiss."},
      {"reminder",
       "Pick up prescriptions",
       "Due now",
       "Due 8:00 AM",
       "Errands",
       {"Mark as done", "Snooze 1 min", "Snooze 2 min", "Snooze 5 min", "Dismiss"},
       0,
       "Return to mark it done. Esc to dismiss."},
      {"inperson",
       "Lunch with Priya",
       "Starts in 14:58",
       "8:14 to 9:14 AM",
       "Work",
       {"Open in Maps", "Snooze 1 min", "Snooze 2 min", "Snooze 5 min", "Until it starts", "Dismiss"},
       0,
       "Return to open in Maps. Esc to dismiss."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.variant);
    // false turns large text off. Each view gets the default screen size.
    std::unique_ptr<QWidget> root =
        TakeoverSnapshot::rootView(row.variant, false, TakeoverSnapshot::kDefaultScreen, scope.context());
    // qobject_cast gives null if the variant built some other view type, and the ASSERT stops the
    // test before that null is used.
    auto* view = qobject_cast<MeetingTakeoverView*>(root.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(root->size(), TakeoverSnapshot::kDefaultScreen);
    EXPECT_EQ(view->title()->text().toStdString(), row.title);
    EXPECT_EQ(view->countdown()->text().toStdString(), row.countdown);
    EXPECT_EQ(view->whenLine()->text().toStdString(), row.when);
    EXPECT_EQ(view->calendarName()->text().toStdString(), row.calendar);
    EXPECT_EQ(titles(view->shownButtons()), row.buttons);
    EXPECT_EQ(view->companionRows().size(), row.companions);
    EXPECT_EQ(view->keyHint()->text().toStdString(), row.hint);
  }
  // Only the in-person sample has a place line. It is two lines joined by a newline.
  std::unique_ptr<QWidget> inPerson = TakeoverSnapshot::rootView("inperson", false, {1440, 900}, scope.context());
  auto* lunch = qobject_cast<MeetingTakeoverView*>(inPerson.get());
  ASSERT_NE(lunch->placeLine(), nullptr);
  EXPECT_EQ(lunch->placeLine()->text(), "Café Lumen\n418 Valencia Street, San Francisco, CA");
  // The first companion row has its own join button and the second has none, so its join is null.
  std::unique_ptr<QWidget> doubled = TakeoverSnapshot::rootView("double", false, {1440, 900}, scope.context());
  auto* rows2 = qobject_cast<MeetingTakeoverView*>(doubled.get());
  EXPECT_EQ(rows2->companionRows()[0].name->text(), "Design review");
  EXPECT_EQ(rows2->companionRows()[0].join->text(), "Join Google Meet");
  EXPECT_EQ(rows2->companionRows()[1].time->text(), "Also at 8:04 AM:");
  EXPECT_EQ(rows2->companionRows()[1].join, nullptr);
}

// Both the missing variant and "Meeting" with a capital M build the default attention sample,
// which shows that variant names are case-sensitive and that unknown names fall back. timer builds
// its own attention sample.
TEST(TakeoverSnapshot, AttentionVariantsShowTheirSamples) {
  TakeoverScope scope;
  struct Row {
    std::optional<std::string> variant;
    std::string headline, title, waiting, more;
    std::vector<std::string> buttons;
  };
  const Row rows[] = {
      {std::nullopt,
       "CLAUDE HAS A QUESTION FOR YOU",
       "Billing tests cleanup",
       "Waiting 7 min",
       "2 more are waiting on you.",
       {"Open Claude", "Remind me in 1 min", "Remind me in 2 min", "Remind me in 5 min", "Dismiss"}},
      {"Meeting",
       "CLAUDE HAS A QUESTION FOR YOU",
       "Billing tests cleanup",
       "Waiting 7 min",
       "2 more are waiting on you.",
       {"Open Claude", "Remind me in 1 min", "Remind me in 2 min", "Remind me in 5 min", "Dismiss"}},
      {"timer",
       "YOUR TIMER IS UP",
       "Time's up",
       "Finished at 8:00 AM",
       "",
       {"Snooze 1 min", "Snooze 2 min", "Snooze 5 min", "Dismiss"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.variant.value_or("(none)"));
    std::unique_ptr<QWidget> root =
        TakeoverSnapshot::rootView(row.variant, false, TakeoverSnapshot::kDefaultScreen, scope.context());
    auto* view = qobject_cast<AttentionTakeoverView*>(root.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->headline()->text().toStdString(), row.headline);
    EXPECT_EQ(view->title()->text().toStdString(), row.title);
    EXPECT_EQ(view->waitingLine()->text().toStdString(), row.waiting);
    // The timer sample has no "more waiting" line, so a null widget is compared as an empty
    // string.
    EXPECT_EQ(view->moreWaitingLine() ? view->moreWaitingLine()->text().toStdString() : "", row.more);
    EXPECT_EQ(titles(view->buttons()), row.buttons);
  }
  std::unique_ptr<QWidget> timer =
      TakeoverSnapshot::rootView("timer", false, TakeoverSnapshot::kDefaultScreen, scope.context());
  EXPECT_EQ(qobject_cast<AttentionTakeoverView*>(timer.get())->body()->text(), "Your 20 minute timer finished.");
}

TEST(TakeoverSnapshot, SampleAlertsAreTheThreeFromClaude) {
  // Each of the three alerts comes from the same source and asks for a takeover. Only the first
  // carries an open URL. The third was created 3840 units before kBannerNow.
  std::vector<AttentionAlert> alerts = PictureSamples::sampleAlerts(kBannerNow);
  ASSERT_EQ(alerts.size(), 3u);
  std::vector<std::string> ids;
  for (const AttentionAlert& alert : alerts) {
    ids.push_back(alert.id);
    EXPECT_EQ(alert.source, "Claude");
    EXPECT_TRUE(alert.wantsTakeover);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"s1", "s2", "s3"}));
  EXPECT_EQ(alerts[0].kind, AttentionAlert::Kind::question);
  EXPECT_EQ(alerts[0].openURL->scheme(), "claude");
  EXPECT_FALSE(alerts[1].openURL.has_value());
  EXPECT_EQ(alerts[1].kind, AttentionAlert::Kind::finished);
  EXPECT_EQ(alerts[2].kind, AttentionAlert::Kind::approval);
  EXPECT_EQ(kBannerNow - alerts[2].createdAt, 3840);
}

TEST(TakeoverSnapshot, LargeTextReachesTheViewThroughItsSettings) {
  TakeoverScope scope;
  std::unique_ptr<QWidget> root =
      TakeoverSnapshot::rootView("meeting", true, TakeoverSnapshot::kDefaultScreen, scope.context());
  auto* view = qobject_cast<MeetingTakeoverView*>(root.get());
  // With large text on, the title's design size is 114.4, which is 88 × 1.3, the same arithmetic
  // the alert font tests check.
  EXPECT_NEAR(view->scale(), 1.3, 1e-9);
  EXPECT_NEAR(Fonts::designSize(view->title()->textFont()), 114.4, 1e-6);
}

TEST(TakeoverSnapshot, EverythingShownLiesInsideTheScreenAtEverySize) {
  TakeoverScope scope;
  // 3 screens × 2 text sizes × 7 variants gives 42 cases. The empty variant is the default
  // attention sample.
  for (QSize screen : {QSize(1024, 768), QSize(1280, 800), QSize(1728, 1117)})
    for (bool largeText : {false, true})
      for (const char* variant : {"double", "snooze", "inperson", "meeting", "reminder", "timer", ""}) {
        SCOPED_TRACE(std::string(variant) + " " + std::to_string(screen.width()) + "x" +
                     std::to_string(screen.height()) + (largeText ? " large" : ""));
        std::unique_ptr<QWidget> root = shownTakeover(variant, largeText, screen, scope.context());
        ASSERT_EQ(root->size(), screen);
        int shown = 0;
        for (QWidget* child : root->findChildren<QWidget*>()) {
          // Hidden or zero-sized children take no space on screen, so they are not held to the
          // bounds.
          if (!child->isVisibleTo(root.get()) || child->size().isEmpty())
            continue;
          ++shown;
          QRect onScreen(child->mapTo(root.get(), QPoint(0, 0)), child->size());
          EXPECT_TRUE(root->rect().contains(onScreen))
              << child->metaObject()->className() << " " << child->accessibleName().toStdString() << " at "
              << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height();
        }
        // Requiring more than 8 checked widgets stops an empty or collapsed layout from passing by
        // default.
        EXPECT_GT(shown, 8);
        // The buttons stand in one row, or stacked with the main ones above the rest.
        auto* area = root->findChild<TakeoverButtonArea*>();
        ASSERT_NE(area, nullptr);
        // lowestTop ends as the largest top and highestBottom as the smallest bottom among the
        // visible buttons. In one row of y 0..40, 0 > 40 is false, so the area must not be
        // stacked. Stacked at 0..40 and 50..90, 50 > 40 is true.
        int lowestTop = 0;
        int highestBottom = screen.height();
        for (PondrelButton* button : area->buttons())
          if (button->isVisibleTo(area)) {
            lowestTop = std::max(lowestTop, button->geometry().top());
            highestBottom = std::min(highestBottom, button->geometry().bottom());
          }
        EXPECT_EQ(area->isStacked(), lowestTop > highestBottom);
        // The title and the buttons are never what gives way.
        WrappedText* title = titleOf(root.get());
        ASSERT_NE(title, nullptr);
        // The title is checked at its own laid-out width, so it must fit exactly where it is
        // drawn.
        EXPECT_FALSE(title->isTruncated(title->width())) << title->text().toStdString();
      }
}

TEST(TakeoverSnapshot, AShortScreenGivesWayInOneOrderAndNeverTakesBack) {
  TakeoverScope scope;
  // The double-booked sample with large text has the most parts competing for height, at a fixed
  // width of 1280.
  std::unique_ptr<QWidget> root = TakeoverSnapshot::rootView("double", true, {1280, 1117}, scope.context());
  auto* view = qobject_cast<MeetingTakeoverView*>(root.get());
  // WA_DontShowOnScreen lets show() run the real layout without opening a visible window.
  root->setAttribute(Qt::WA_DontShowOnScreen);
  root->show();
  double fullTitle = Fonts::designSize(view->title()->textFont());
  double lastTitle = fullTitle;
  int lastPadding = TakeoverSurface::kPadding;
  bool wasFolded = false;
  for (int height : {1117, 1000, 900, 840, 800, 768, 720, 680, 640, 600}) {
    SCOPED_TRACE(height);
    root->resize(1280, height);
    // Handling one batch of layout requests can post more for parent layouts, so several passes
    // let the geometry settle before it is read.
    for (int pass = 0; pass < 3; ++pass)
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    TakeoverColumn* column = view->column();
    int padding = column->currentPadding().top();
    double title = Fonts::designSize(view->title()->fittedFont());
    WrappedText* hint = view->keyHint();
    double hintScale = hint->fittedScale(hint->width());
    bool tight = view->buttonArea()->isTight();
    bool folded = view->companionsFolded();
    // Each part gives way only once the one before it has given all it may.
    if (padding < TakeoverSurface::kPadding) {
      // Taken together, the checks below require this order: the label is set aside, then padding
      // and spacing fall to their floors, then the title shrinks to titleFloor, then the key hint
      // scales down, then the hint reaches its smallest height before the buttons go tight, and
      // companions fold only once the buttons are tight.
      EXPECT_TRUE(column->isSetAside(view->label()));
    }
    if (title < fullTitle) {
      EXPECT_EQ(padding, TakeoverSurface::kPaddingFloor);
      EXPECT_DOUBLE_EQ(column->currentSpacing(), TakeoverSurface::kSpacingFloor);
    }
    if (hintScale < 1) {
      EXPECT_NEAR(title, view->titleFloor(), 0.5);
    }
    if (tight) {
      EXPECT_EQ(hint->height(), hint->smallestHeight());
    }
    if (folded) {
      EXPECT_TRUE(tight);
    }
    // What gave way stays given, even where a later step freed more than was missing.
    EXPECT_LE(title, lastTitle + 1e-6);
    EXPECT_LE(padding, lastPadding);
    // Once folded, the companions must stay folded at every shorter height.
    EXPECT_TRUE(folded || !wasFolded);
    lastTitle = title;
    lastPadding = padding;
    wasFolded = folded;
    // The title never gets smaller than the countdown, and every button stays.
    EXPECT_GE(title, Fonts::designSize(view->countdown()->textFont()));
    QList<PondrelButton*> buttons = view->shownButtons();
    // The running-late button and the first companion's join button are not in shownButtons, yet
    // they must also stay visible and on screen.
    buttons.append(view->runningLateButton());
    buttons.append(view->companionRows().first().join);
    for (PondrelButton* button : buttons) {
      EXPECT_TRUE(button->isVisibleTo(root.get())) << button->text().toStdString();
      EXPECT_TRUE(root->rect().contains(QRect(button->mapTo(root.get(), QPoint(0, 0)), button->size())))
          << button->text().toStdString();
    }
  }
  // At the shortest the double bookings fold into the first row's line, and the box gives
  // back the second row's height.
  ASSERT_TRUE(view->companionsFolded());
  const auto& rows = view->companionRows();
  // The second row is hidden and counted in the first row's ", and 1 more" text.
  EXPECT_FALSE(rows[1].row->isVisibleTo(root.get()));
  ASSERT_NE(rows[0].more, nullptr);
  EXPECT_TRUE(rows[0].more->isVisibleTo(root.get()));
  EXPECT_EQ(rows[0].time->text() + " " + rows[0].name->text() + rows[0].more->text(),
            "Also at 8:00 AM: Design review, and 1 more");
  // The row's accessible name follows the fold, so assistive tools read the same combined text.
  EXPECT_EQ(rows[0].name->parentWidget()->accessibleName(), "Also at 8:00 AM: Design review, and 1 more");
  TakeoverBox* box = view->companionBox();
  // The box's height is one row plus its top and bottom padding, so no space is left where the
  // second row was.
  EXPECT_EQ(box->height(), rows[0].row->height() + box->padding().top() + box->padding().bottom());
  // Back on a tall screen everything is whole again.
  root->resize(1728, 1117);
  for (int pass = 0; pass < 3; ++pass)
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_FALSE(view->companionsFolded());
  EXPECT_TRUE(rows[1].row->isVisibleTo(root.get()));
  EXPECT_FALSE(rows[0].more->isVisibleTo(root.get()));
  EXPECT_EQ(rows[0].name->parentWidget()->accessibleName(), "Also at 8:00 AM: Design review");
  EXPECT_DOUBLE_EQ(view->title()->fittedScale(view->title()->width()), 1.0);
  EXPECT_FALSE(view->buttonArea()->isTight());
}

// The in-person sample with large text at 1117 high is tall (over 1000), so the place wraps to its
// two lines. At 560 high it is kept to one line.
TEST(TakeoverSnapshot, AShortScreenKeepsThePlaceOnOneLine) {
  TakeoverScope scope;
  for (QSize screen : {QSize(1280, 1117), QSize(1024, 560)}) {
    std::unique_ptr<QWidget> root = shownTakeover("inperson", true, screen, scope.context());
    WrappedText* place = qobject_cast<MeetingTakeoverView*>(root.get())->placeLine();
    bool tall = screen.height() > 1000;
    EXPECT_TRUE(place->isVisibleTo(root.get()));
    // lineCount is read at the widget's current width, so it reflects what is actually drawn.
    EXPECT_EQ(place->lineCount(place->width()), tall ? 2 : 1);
    // No blank band where the second line was.
    EXPECT_EQ(place->height(), tall ? place->heightForWidth(place->width()) : place->smallestHeight());
    EXPECT_TRUE(root->rect().contains(QRect(place->mapTo(root.get(), QPoint(0, 0)), place->size())));
  }
}
