/*
 * Builds BannerView directly from each kind of BannerContent and checks its title, its second line
 * counted from kBannerNow, its buttons and the actions they report, its spoken text, its preview
 * body, its sizes with large text, its colours in a rendered image, and its ticking clock. The
 * labels helper reads the view's button model, and preview builds daily-preview contents for these
 * checks.
 */
#include "app/headsup/BannerButton.h"
#include "app/headsup/BannerCloseButton.h"
#include "app/headsup/BannerPreviewRow.h"
#include "app/headsup/BannerView.h"
#include "app/theme/Fonts.h"
#include "app/widgets/WrappedText.h"

#include "support/app/BannerSamples.h"
#include "support/app/Pixels.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// Reads the labels from the view's button list, so they can be checked against the buttons
// actually created.
std::vector<std::string> labels(const BannerView& view) {
  std::vector<std::string> out;
  for (const auto& entry : view.buttons())
    out.push_back(entry.label);
  return out;
}

// The count stays 3 whatever the rows, so the title is tested apart from them; rows exist only
// when titles are shown, one hour and 90 minutes after kBannerNow, which display as 9:00 AM and
// 9:30 AM.
DailyPreview::Content preview(bool titlesHidden, int moreCount) {
  DailyPreview::Content content{.count = 3, .rows = {}, .moreCount = moreCount, .titlesHidden = titlesHidden};
  if (!titlesHidden)
    content.rows = {{kBannerNow + 3600, "Weekly sync"}, {kBannerNow + 5400, "Untitled meeting"}};
  return content;
}

}  // namespace

// The second line rounds up to whole minutes: 30 and 60 seconds give 1 minute, 61 gives 2, and 0
// or less gives "Starting now"; reminders say "Due" instead. Heads-up and meeting-now must agree.
TEST(BannerView, SecondLineCountsWholeMinutesUpToTheStart) {
  BannerScope scope;
  struct Row {
    double seconds;
    bool reminder;
    std::string expected;
  };
  const Row rows[] = {
      {30, false, "Starts in 1 minute"},  {60, false, "Starts in 1 minute"},
      {61, false, "Starts in 2 minutes"}, {600, false, "Starts in 10 minutes"},
      {0, false, "Starting now"},         {-90, false, "Starting now"},
      {30, true, "Due in 1 minute"},      {0, true, "Due now"},
  };
  for (const Row& row : rows) {
    MeetingEvent event = bannerMeeting(row.seconds);
    event.isReminder = row.reminder;
    for (auto content : {BannerContent::headsUp(event), BannerContent::meetingNow(event)}) {
      BannerView view(content, false, scope.context(), {});
      EXPECT_EQ(view.subtitle(kBannerNow), row.expected) << row.seconds;
      EXPECT_EQ(view.subtitleText()->text().toStdString(), row.expected);
    }
  }
}

// Empty titles fall back to "Untitled meeting" or "Untitled reminder", held contents hide the real
// title, a preview titles itself with its count, and every title is limited to two lines.
TEST(BannerView, TitlesAndSecondLinesOfEveryCase) {
  BannerScope scope;
  MeetingEvent reminder = bannerMeeting(0, false, "Pick up prescriptions");
  reminder.isReminder = true;
  struct Row {
    BannerContent content;
    std::string title;
    std::string second;
  };
  const Row rows[] = {
      {BannerContent::headsUp(bannerMeeting(600)), "Weekly sync", "Starts in 10 minutes"},
      {BannerContent::headsUp(bannerMeeting(600, true, "")), "Untitled meeting", "Starts in 10 minutes"},
      {BannerContent::meetingNow(bannerMeeting(0, true, "Untitled meeting")), "Untitled meeting", "Starting now"},
      {BannerContent::headsUp([&] {
         auto r = reminder;
         r.title = "";
         return r;
       }()),
       "Untitled reminder", "Due now"},
      {BannerContent::heldMeeting(bannerMeeting(0)), "A meeting is starting", "Held back while your screen is shared."},
      {BannerContent::heldMeeting(reminder), "A reminder is due", "Held back while your screen is shared."},
      {BannerContent::dailyPreview(preview(false, 0)), "3 meetings today", ""},
      {BannerContent::note("Sign in again", "Your Google sign-in stopped working."), "Sign in again",
       "Your Google sign-in stopped working."},
      {BannerContent::heldWaiting(), "Something is waiting on you", "Held back while your screen is shared."},
      {BannerContent::heldTimer(), "Your timer is up", "Held back while your screen is shared."},
  };
  for (const Row& row : rows) {
    BannerView view(row.content, false, scope.context(), {});
    EXPECT_EQ(view.title(), row.title);
    EXPECT_EQ(view.titleText()->text().toStdString(), row.title);
    EXPECT_EQ(view.titleText()->maxLines(), 2);
    EXPECT_EQ(view.subtitle(kBannerNow), row.second) << row.title;
  }
}

// Each button is checked in order: the first is primary, only "Show it" carries an accessible
// description, clicks report the row's actions in order, and the close button always reports close
// last.
TEST(BannerView, ButtonsPerCasePrimaryFirst) {
  BannerScope scope;
  Url link = *Url::parse("https://meet.example.com/meet");
  struct Row {
    BannerContent content;
    std::vector<std::string> labels;
    std::vector<BannerAction> actions;
  };
  const Row rows[] = {
      {BannerContent::headsUp(bannerMeeting(600)), {"Join Zoom"}, {BannerAction::join(link)}},
      {BannerContent::meetingNow(bannerMeeting(0)), {"Join Zoom"}, {BannerAction::join(link)}},
      {BannerContent::headsUp(bannerMeeting(600, false)), {}, {}},
      {BannerContent::heldMeeting(bannerMeeting(0)),
       {"Join", "Show it"},
       {BannerAction::join(link), BannerAction::showAnyway()}},
      {BannerContent::heldMeeting(bannerMeeting(0, false)), {"Show it"}, {BannerAction::showAnyway()}},
      {BannerContent::heldWaiting(), {"Show it"}, {BannerAction::showAnyway()}},
      {BannerContent::heldTimer(), {"Show it"}, {BannerAction::showAnyway()}},
      {BannerContent::dailyPreview(preview(false, 1)), {}, {}},
      {BannerContent::note("a", "b"), {}, {}},
  };
  for (const Row& row : rows) {
    std::vector<BannerAction> pressed;
    BannerView view(row.content, false, scope.context(),
                    [&](const BannerAction& action) { pressed.push_back(action); });
    EXPECT_EQ(labels(view), row.labels);
    // Asserted so the per-button loop cannot index past the expected labels.
    ASSERT_EQ(view.buttonRow().size(), static_cast<qsizetype>(row.labels.size()));
    for (qsizetype i = 0; i < view.buttonRow().size(); ++i) {
      BannerButton* button = view.buttonRow()[i];
      EXPECT_EQ(button->text().toStdString(), row.labels[static_cast<std::size_t>(i)]);
      EXPECT_EQ(button->isPrimary(), i == 0);
      EXPECT_EQ(button->accessibleDescription().isEmpty(), button->text() != "Show it");
      button->click();
    }
    EXPECT_EQ(pressed, row.actions);
    ASSERT_NE(view.closeButton(), nullptr);
    view.closeButton()->click();
    EXPECT_EQ(pressed.back(), BannerAction::close());
  }
}

// A note with an empty detail speaks only its title; a preview speaks its count, adds the
// hidden-titles sentence when titles are hidden, and leaves out the "and N more" note.
TEST(BannerView, SpokenTexts) {
  BannerScope scope;
  struct Row {
    BannerContent content;
    std::string spoken;
  };
  const Row rows[] = {
      {BannerContent::headsUp(bannerMeeting(600)), "Weekly sync, Starts in 10 minutes"},
      {BannerContent::heldWaiting(), "Something is waiting on you, Held back while your screen is shared."},
      {BannerContent::note("Running late", ""), "Running late"},
      {BannerContent::dailyPreview(preview(false, 2)), "3 meetings today"},
      {BannerContent::dailyPreview(preview(true, 0)),
       "3 meetings today. Titles are hidden while your screen is shared."},
  };
  for (const Row& row : rows)
    EXPECT_EQ(BannerView(row.content, false, scope.context(), {}).announcement(kBannerNow), row.spoken);
}

// A preview has no second-line widget; its rows name themselves as "time, title", and the note
// appears only for more rows or hidden titles, set at design size 12.
TEST(BannerView, PreviewBody) {
  BannerScope scope;
  BannerView shown(BannerContent::dailyPreview(preview(false, 2)), false, scope.context(), {});
  EXPECT_EQ(shown.subtitleText(), nullptr);
  ASSERT_EQ(shown.previewRows().size(), 2);
  EXPECT_EQ(shown.previewRows()[0]->time(), "9:00 AM");
  EXPECT_EQ(shown.previewRows()[0]->title(), "Weekly sync");
  EXPECT_EQ(shown.previewRows()[1]->time(), "9:30 AM");
  EXPECT_EQ(shown.previewRows()[1]->title(), "Untitled meeting");
  EXPECT_EQ(shown.previewRows()[0]->accessibleName(), "9:00 AM, Weekly sync");
  ASSERT_NE(shown.previewNote(), nullptr);
  EXPECT_EQ(shown.previewNote()->text(), "and 2 more");
  EXPECT_NEAR(Fonts::designSize(shown.previewNote()->textFont()), 12, 1e-9);

  BannerView noMore(BannerContent::dailyPreview(preview(false, 0)), false, scope.context(), {});
  EXPECT_EQ(noMore.previewNote(), nullptr);

  BannerView hidden(BannerContent::dailyPreview(preview(true, 0)), false, scope.context(), {});
  EXPECT_TRUE(hidden.previewRows().isEmpty());
  ASSERT_NE(hidden.previewNote(), nullptr);
  EXPECT_EQ(hidden.previewNote()->text(), "Titles are hidden while your screen is shared.");
}

// Large text scales by 1.3: 330 to 429, a 9 dot to 11.7, a 66 time column to 85.8, a 14.5 title to
// 18.85, while the close button stays 20 by 20. Its 14-pixel right inset becomes lround(18.2) =
// 18, so its right edge lands at 330-1-14 = 315 or 429-1-18 = 410.
TEST(BannerView, SizesGrowWithLargeTextExceptTheCloseCross) {
  BannerScope scope;
  struct Row {
    bool large;
    int width;
    double dot;
    double timeColumn;
    double titleSize;
  };
  for (const Row& row : {Row{false, 330, 9, 66, 14.5}, Row{true, 429, 11.7, 85.8, 18.85}}) {
    BannerView view(BannerContent::dailyPreview(preview(false, 0)), row.large, scope.context(), {});
    view.resize(view.sizeHint());
    view.show();
    // Delivers the pending layout request now, so the geometry read below is laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(view.width(), row.width);
    EXPECT_NEAR(view.dotRect().width(), row.dot, 1e-9);
    EXPECT_NEAR(view.previewRows()[0]->timeColumnWidth(), row.timeColumn, 1e-9);
    EXPECT_NEAR(Fonts::designSize(view.titleText()->textFont()), row.titleSize, 1e-9);
    EXPECT_EQ(view.closeButton()->size(), QSize(20, 20));
    EXPECT_EQ(view.closeButton()->geometry().right(),
              row.width - 1 - static_cast<int>(std::lround(14 * (row.large ? 1.3 : 1))));
  }
}

// Twelve copies of the phrase must still wrap to exactly two lines and keep the banner under 160
// pixels tall.
TEST(BannerView, LongTitleStopsAtTwoLines) {
  BannerScope scope;
  std::string longTitle;
  for (int i = 0; i < 12; ++i)
    longTitle += "Quarterly planning ";
  BannerView view(BannerContent::headsUp(bannerMeeting(600, true, longTitle)), false, scope.context(), {});
  view.resize(view.sizeHint());
  view.show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(view.titleText()->lineCount(view.titleText()->width()), 2);
  EXPECT_LT(view.height(), 160);
}

// The image is sampled inside the card and past the rounded corners. Fills are read half a button
// height plus 2 in from the left, past the rounded end, and 3 down; the muted text alphas are
// about 0.70 and 0.62.
TEST(BannerView, ColoursAtChosenPixels) {
  BannerScope scope;
  BannerView view(BannerContent::heldMeeting(bannerMeeting(0)), false, scope.context(), {});
  view.resize(view.sizeHint());
  view.show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QImage image = rendered(view);

  // Corners outside the rounded card stay transparent; inside is the look's background.
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
  EXPECT_TRUE(near(image.pixelColor(view.width() / 2, view.height() - 4), Theme::background()));
  QPointF dot = view.dotRect().center();
  EXPECT_TRUE(near(image.pixelColor(dot.toPoint()), Theme::accent()));

  BannerButton* join = view.buttonRow()[0];
  BannerButton* showIt = view.buttonRow()[1];
  // The offset half a button height plus 2 in from the left clears the rounded end, and 3 down
  // stays inside the fill.
  QPoint joinFill = join->geometry().topLeft() + QPoint(join->height() / 2 + 2, 3);
  EXPECT_TRUE(near(image.pixelColor(joinFill), Theme::accent()));
  QPoint showFill = showIt->geometry().topLeft() + QPoint(showIt->height() / 2 + 2, 3);
  // The secondary fill is partly transparent, so it is compared after compositing over the
  // background.
  EXPECT_TRUE(near(image.pixelColor(showFill), over(Theme::buttonFill(), Theme::background())));
  EXPECT_EQ(join->textColor(), Theme::onAccent());
  EXPECT_EQ(showIt->textColor(), Theme::text());
  EXPECT_EQ(join->borderWidth(), 0);
  EXPECT_NEAR(view.subtitleText()->color().alphaF(), 0.70, 0.01);
  EXPECT_NEAR(view.closeButton()->color().alphaF(), 0.62, 0.01);

  // Changing preferences reaches the existing view without rebuilding it: muted text turns white
  // and the primary button gains a 2-pixel border, checked at the top middle of "Show it" with a
  // tolerance of 40.
  scope.preferences().set({.reduceMotion = true, .increaseContrast = true});
  EXPECT_EQ(view.subtitleText()->color(), QColor(Qt::white));
  EXPECT_EQ(view.closeButton()->color(), QColor(Qt::white));
  EXPECT_EQ(join->borderWidth(), 2);
  QImage contrast = rendered(view);
  QPoint edge = showIt->geometry().topLeft() + QPoint(showIt->width() / 2, 0);
  EXPECT_TRUE(near(contrast.pixelColor(edge), over(Theme::contrastBorder(), Theme::background()), 40));
}

// tick recomputes from the scope's clock: 61 - 30 = 31 seconds reads as 1 minute, and 61 - 61 = 0
// reads as "Starting now".
TEST(BannerView, SecondLineFollowsTheClock) {
  BannerScope scope;
  BannerView view(BannerContent::headsUp(bannerMeeting(61)), false, scope.context(), {});
  EXPECT_EQ(view.subtitleText()->text(), "Starts in 2 minutes");
  scope.now = kBannerNow + 30;
  view.tick();
  EXPECT_EQ(view.subtitleText()->text(), "Starts in 1 minute");
  scope.now = kBannerNow + 61;
  view.tick();
  EXPECT_EQ(view.subtitleText()->text(), "Starting now");
}

// Only a shown view ticks, and showing it recomputes the line: 600 - 300 = 300 seconds gives 5
// minutes. Notes never tick.
TEST(BannerView, TicksOnlyWhileShown) {
  BannerScope scope;
  BannerView view(BannerContent::headsUp(bannerMeeting(600)), false, scope.context(), {});
  EXPECT_FALSE(view.isTicking());
  scope.now = kBannerNow + 300;
  // Lets the view count as shown without putting a window on screen.
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  EXPECT_TRUE(view.isTicking());
  // Shown late, it starts from the time it is shown.
  EXPECT_EQ(view.subtitleText()->text(), "Starts in 5 minutes");
  view.hide();
  EXPECT_FALSE(view.isTicking());
  EXPECT_FALSE(BannerView(BannerContent::note("Running late", ""), false, scope.context(), {}).isTicking());
}

// Contents with only a kind set still draw: a preview counts 0 meetings, and a held meeting gets
// the generic title with just its "Show it" button.
TEST(BannerView, ContentWithoutItsPayloadDrawsEmpty) {
  BannerScope scope;
  BannerContent preview;
  preview.kind = BannerContent::Kind::dailyPreview;
  EXPECT_EQ(BannerView(preview, false, scope.context(), {}).announcement(kBannerNow), "0 meetings today");
  BannerContent meeting;
  meeting.kind = BannerContent::Kind::heldMeeting;
  BannerView held(meeting, false, scope.context(), {});
  EXPECT_EQ(held.title(), "A meeting is starting");
  EXPECT_EQ(held.buttonRow().size(), 1);
}
