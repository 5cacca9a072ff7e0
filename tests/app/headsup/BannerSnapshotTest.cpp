/*
 * Drives BannerSnapshot in-process: write renders a banner to a PNG, rootView builds the widget
 * tree for a named variant, and the command-line writer for the snapshotBanner job wraps write
 * with a look and a text size. BannerScope supplies the context and the clock the views read.
 */
#include "app/headsup/BannerButton.h"
#include "app/headsup/BannerPreviewRow.h"
#include "app/headsup/BannerSnapshot.h"
#include "app/headsup/BannerView.h"
#include "app/program/CommandLineJobs.h"
#include "app/widgets/WrappedText.h"

#include "support/app/BannerSamples.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

// The picture widths, 354 and 453, are the card widths of 330 and 429 used elsewhere plus 24 in
// each case, and that extra margin stays transparent.
TEST(BannerSnapshot, PictureIsTheCardInATransparentMargin) {
  BannerScope scope;
  QTemporaryDir folder;
  for (bool large : {false, true}) {
    QString path = folder.filePath(large ? "large.png" : "out.png");
    EXPECT_TRUE(BannerSnapshot::write(path, std::nullopt, large, scope.context()));
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), large ? 453 : 354);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(13, 13).alpha(), 0);  // outside the rounded corner
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 20).alpha(), 255);
  }
}

// Each variant name picks a content kind, its spoken text and its button labels; no variant and
// the capitalised "Held" both give the default heads-up, so names must match exactly.
TEST(BannerSnapshot, VariantsAndTheirTexts) {
  BannerScope scope;
  struct Row {
    std::optional<std::string> variant;
    BannerContent::Kind kind;
    std::string spoken;
    std::vector<std::string> buttons;
  };
  const Row rows[] = {
      {std::nullopt, BannerContent::Kind::headsUp, "Weekly sync, Starts in 10 minutes", {"Join Zoom"}},
      {"Held", BannerContent::Kind::headsUp, "Weekly sync, Starts in 10 minutes", {"Join Zoom"}},
      {"held",
       BannerContent::Kind::heldMeeting,
       "A meeting is starting, Held back while your screen is shared.",
       {"Join", "Show it"}},
      {"waiting",
       BannerContent::Kind::heldWaiting,
       "Something is waiting on you, Held back while your screen is shared.",
       {"Show it"}},
      {"now", BannerContent::Kind::meetingNow, "Weekly sync, Starts in 10 minutes", {"Join Zoom"}},
      {"note", BannerContent::Kind::note, "Running late, Draft opened. The message is also copied.", {}},
      {"link-not-opened",
       BannerContent::Kind::note,
       "The meeting link could not be opened, No app on this computer opened it. The link is copied: paste it into "
       "your browser to join.",
       {}},
      {"preview", BannerContent::Kind::dailyPreview, "7 meetings today", {}},
      {"preview-shared",
       BannerContent::Kind::dailyPreview,
       "7 meetings today. Titles are hidden while your screen is shared.",
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.variant.value_or("(none)"));
    // rootView owns the whole tree; the BannerView is found among its children rather than being
    // the root.
    std::unique_ptr<QWidget> root = BannerSnapshot::rootView(row.variant, false, scope.context());
    auto* view = root->findChild<BannerView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->content().kind, row.kind);
    // The spoken text is the title and the second line joined with ", ".
    EXPECT_EQ(view->announcement(scope.now), row.spoken);
    std::vector<std::string> labels;
    for (BannerButton* button : view->buttonRow())
      labels.push_back(button->text().toStdString());
    EXPECT_EQ(labels, row.buttons);
  }
}

// The sample preview places its five rows at fixed clock times, with the third titled and two more
// summed up in the note.
TEST(BannerSnapshot, PreviewRowsStartAtFixedHoursOfToday) {
  BannerScope scope;
  std::unique_ptr<QWidget> root = BannerSnapshot::rootView("preview", false, scope.context());
  auto* view = root->findChild<BannerView*>();
  QStringList times;
  for (BannerPreviewRow* row : view->previewRows())
    times << row->time();
  EXPECT_EQ(times, QStringList({"9:00 AM", "10:30 AM", "12:00 PM", "2:15 PM", "4:00 PM"}));
  EXPECT_EQ(view->previewRows()[2]->title(), "Lunch with Priya");
  ASSERT_NE(view->previewNote(), nullptr);
  EXPECT_EQ(view->previewNote()->text(), "and 2 more");
}

// The writer receives the job and the display options; it switches the process-wide theme to the
// chosen look, and large text gives the 453-pixel width.
TEST(BannerSnapshot, TheBannerJobDrawsInTheChosenLook) {
  BannerScope scope;
  QTemporaryDir folder;
  auto writers = CommandLineJobs::writers();
  ASSERT_TRUE(writers.contains(CommandLine::JobKind::snapshotBanner));
  CommandLine::Job job{
      .kind = CommandLine::JobKind::snapshotBanner, .path = folder.filePath("b.png").toStdString(), .variant = "held"};
  EXPECT_TRUE(writers[job.kind](job, {.look = Look::plum, .largeText = true, .screen = std::nullopt}));
  EXPECT_EQ(Theme::look(), Look::plum);
  QImage image(folder.filePath("b.png"));
  EXPECT_EQ(image.width(), 453);
  // Sets the shared theme back to ember so later tests in the same process do not draw in plum.
  Theme::use(Look::ember);
}
