/*
 * Drives HeadsUpBanner, which shows BannerContent in a BannerPanel window, plays the requested
 * sound, speaks the announcement and passes one action to the handler given at show. FakeSounds
 * and SpyAnnouncer record what it plays and says. The tests cover the order of closing and
 * answering, how a second show replaces the first, timed closes per kind, window flags and the
 * capture mark, fading, large text, the shadow margin, and placement on screens. The session tests
 * use the xwininfo and xdotool programs to check capture marks and desktop switching under a real
 * window manager.
 */
#include "app/headsup/BannerButton.h"
#include "app/headsup/BannerCloseButton.h"
#include "app/headsup/BannerPanel.h"
#include "app/headsup/HeadsUpBanner.h"
#include "platform/x11/WindowStates.h"

#include "support/app/BannerSamples.h"
#include "support/app/EventWaiting.h"
#include "support/app/FakeSounds.h"
#include "support/app/IsolatedRun.h"
#include "support/app/Pixels.h"
#include "support/app/Session.h"
#include "support/app/SpyAnnouncer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;
using pondrel::testing::FakeSounds;

namespace {

/// What a program of the session prints, trimmed; empty when it did not run.
QString printed(const QString& program, const QStringList& arguments) {
  // Waits at most 20 seconds; a program that does not finish in time, or does not start, yields an
  // empty string.
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(20'000))
    return {};
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

/// Whether the X server shows `window` now, as xwininfo tells it: mapped, and so is every
/// window around it (a window manager hides a window of another desktop by unmapping its
/// frame).
bool viewable(const QWidget& window) {
  // Empty output, when xwininfo cannot run, also counts as not viewable.
  return printed(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())})
      .contains(QStringLiteral("Map State: IsViewable"));
}

/// The window manager's current desktop, or -1.
int currentDesktop() {
  bool ok = false;
  // Output that is not a number, including empty output, leaves ok false and gives -1.
  int desktop = printed(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")}).toInt(&ok);
  return ok ? desktop : -1;
}

// Collects the actions a handler receives, in order, so a test can check both what was answered
// and how often.
struct Answers {
  std::vector<BannerAction> received;
  HeadsUpBanner::ActionHandler handler() {
    return [this](const BannerAction& action) { received.push_back(action); };
  }
};

}  // namespace

// A button click must remove the panel and its timer before the handler runs, answer only once
// however often the panel is clicked afterwards, and delete the panel later; no sound plays
// without a request.
TEST(HeadsUpBanner, ButtonClosesFirstThenAnswersOnce) {
  BannerScope scope;
  FakeSounds sounds;
  SpyAnnouncer announcer;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  Answers answers;
  bool panelGoneAtAnswer = false;
  banner.show(BannerContent::heldMeeting(bannerMeeting(0)), std::nullopt, [&](const BannerAction& action) {
    // Read inside the handler, so it records the banner's state at the moment of answering.
    panelGoneAtAnswer = banner.panel() == nullptr && banner.closeTimer() == nullptr;
    answers.received.push_back(action);
  });
  QPointer<BannerPanel> panel = banner.panel();
  ASSERT_TRUE(panel);
  BannerButton* showIt = panel->view().buttonRow()[1];
  showIt->click();
  EXPECT_TRUE(panelGoneAtAnswer);
  EXPECT_EQ(answers.received, std::vector<BannerAction>{BannerAction::showAnyway()});
  showIt->click();
  panel->view().closeButton()->click();
  EXPECT_EQ(answers.received.size(), 1u);
  // Runs the pending deleteLater, after which the QPointer must be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(panel);
  EXPECT_TRUE(sounds.played.empty());
}

// A new show replaces the panel and silently drops the first handler, while both contents are
// announced in order and only the second show's sound request plays.
TEST(HeadsUpBanner, SecondShowDropsTheFirstAnswerUncalled) {
  BannerScope scope;
  FakeSounds sounds;
  SpyAnnouncer announcer;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  Answers first, second;
  banner.show(BannerContent::headsUp(bannerMeeting(600)), std::nullopt, first.handler());
  QPointer<BannerPanel> firstPanel = banner.panel();
  banner.show(BannerContent::heldWaiting(), AlertSoundPlaying::Request::system("Glass"), second.handler());
  EXPECT_NE(banner.panel(), firstPanel.data());
  // The old panel may already be deleted or only hidden; either way a click on it below must not
  // answer.
  EXPECT_TRUE(firstPanel.isNull() || !firstPanel->isVisible());
  if (firstPanel)
    firstPanel->view().buttonRow()[0]->click();
  ASSERT_NE(banner.panel(), nullptr);
  banner.panel()->view().closeButton()->click();
  EXPECT_TRUE(first.received.empty());
  EXPECT_EQ(second.received, std::vector<BannerAction>{BannerAction::close()});
  EXPECT_EQ(announcer.announced, QStringList({"Weekly sync, Starts in 10 minutes",
                                              "Something is waiting on you, Held back while your screen is shared."}));
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(*sounds.played[0].systemName(), "Glass");
}

// Each kind closes itself after its own time: 10 seconds for a heads-up, 6 for a note, 45 for the
// rest. Expiring never answers, and neither does clicking close on a panel that lingers.
TEST(HeadsUpBanner, ClosesItselfWithoutAnswering) {
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  struct Row {
    BannerContent content;
    int seconds;
  };
  const Row rows[] = {
      {BannerContent::headsUp(bannerMeeting(600)), 10},
      {BannerContent::note("Running late", "Draft opened."), 6},
      {BannerContent::meetingNow(bannerMeeting(0)), 45},
      {BannerContent::heldMeeting(bannerMeeting(0)), 45},
      {BannerContent::dailyPreview({.count = 2, .rows = {}, .moreCount = 2, .titlesHidden = false}), 45},
      {BannerContent::heldWaiting(), 45},
      {BannerContent::heldTimer(), 45},
  };
  for (const Row& row : rows) {
    Answers answers;
    banner.show(row.content, std::nullopt, answers.handler());
    QTimer* timer = banner.closeTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), row.seconds * 1000);
    QPointer<BannerPanel> panel = banner.panel();
    // Restarts the single-shot timer with no wait; QTRY_VERIFY then spins the event loop until it
    // has fired.
    timer->start(0);  // Let the time run out now.
    QTRY_VERIFY(banner.panel() == nullptr);
    EXPECT_TRUE(answers.received.empty());
    if (panel)
      panel->view().closeButton()->click();
    EXPECT_TRUE(answers.received.empty());
  }
}

// Used through the BannerPresenting interface, close is a no-op when nothing shows, may repeat,
// clears the panel and timer, and never calls the handler.
TEST(HeadsUpBanner, CloseIsHarmlessAndSilent) {
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  // Driven as the coordinator drives it.
  BannerPresenting& presenting = banner;
  presenting.close();
  EXPECT_FALSE(presenting.isShowing());
  Answers answers;
  presenting.show(BannerContent::headsUp(bannerMeeting(600)), std::nullopt, answers.handler());
  EXPECT_TRUE(presenting.isShowing());
  QPointer<BannerPanel> panel = banner.panel();
  presenting.close();
  presenting.close();
  EXPECT_FALSE(presenting.isShowing());
  EXPECT_EQ(banner.panel(), nullptr);
  EXPECT_EQ(banner.closeTimer(), nullptr);
  if (panel)
    panel->view().buttonRow()[0]->click();
  EXPECT_TRUE(answers.received.empty());
}

// Heads-ups, meeting-now and previews with visible titles stay capturable; hidden-title previews,
// held contents and notes are marked. Every panel is frameless, on top, takes no focus and shows
// without activating.
TEST(HeadsUpBanner, WindowNeverTakesFocusAndAsksToBeLeftOutOfCaptureWhenPrivate) {
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  struct Row {
    BannerContent content;
    bool excluded;
  };
  const Row rows[] = {
      {BannerContent::headsUp(bannerMeeting(600)), false},
      {BannerContent::meetingNow(bannerMeeting(0)), false},
      {BannerContent::dailyPreview({.count = 2, .rows = {}, .moreCount = 2, .titlesHidden = false}), false},
      {BannerContent::dailyPreview({.count = 2, .rows = {}, .moreCount = 0, .titlesHidden = true}), true},
      {BannerContent::heldMeeting(bannerMeeting(0)), true},
      {BannerContent::heldWaiting(), true},
      {BannerContent::heldTimer(), true},
      {BannerContent::note("a", "b"), true},
  };
  for (const Row& row : rows) {
    banner.show(row.content, std::nullopt, {});
    BannerPanel* panel = banner.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->excludedFromCapture(), row.excluded);
    // The mark is on the banner's own window, where a capture program would look.
    ASSERT_NE(panel->windowHandle(), nullptr);
    EXPECT_EQ(panel->windowHandle()->property(WindowStates::kExcludedFromCaptureProperty).toBool(), row.excluded);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Pondrel banner");
  }
}

// With motion allowed the panel starts partly transparent and reaches full opacity; preferences
// read at the next show make it appear at 1.0 at once.
TEST(HeadsUpBanner, FadesInUnlessMotionIsReduced) {
  BannerScope scope({.reduceMotion = false, .increaseContrast = false});
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  banner.show(BannerContent::heldTimer(), std::nullopt, {});
  EXPECT_LT(banner.panel()->windowOpacity(), 1.0);
  QTRY_COMPARE(banner.panel()->windowOpacity(), 1.0);

  scope.preferences().set({.reduceMotion = true, .increaseContrast = false});
  banner.show(BannerContent::heldTimer(), std::nullopt, {});
  EXPECT_EQ(banner.panel()->windowOpacity(), 1.0);
}

// The largeText callback is read only at show: 429 is 330 × 1.3, and turning it off afterwards
// leaves the current panel unchanged.
TEST(HeadsUpBanner, LargeTextIsAskedAtEachShow) {
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  banner.show(BannerContent::heldTimer(), std::nullopt, {});
  EXPECT_EQ(banner.panel()->view().width(), 330);
  bool large = true;
  banner.largeText = [&] { return large; };
  banner.show(BannerContent::heldTimer(), std::nullopt, {});
  EXPECT_EQ(banner.panel()->view().width(), 429);
  large = false;
  EXPECT_EQ(banner.panel()->view().width(), 429);
  EXPECT_EQ(banner.panel()->view().scale(), 1.3);
}

// The card sits kShadowMargin in from each side of the panel, and the shadow darkens the margin
// below it while the far corners stay clear.
TEST(HeadsUpBanner, TheCardCastsAShadowIntoTheWindowsClearMargin) {
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  banner.show(BannerContent::headsUp(bannerMeeting(600)), std::nullopt, {});
  BannerPanel& panel = *banner.panel();
  const int margin = BannerPanel::kShadowMargin;
  EXPECT_EQ(panel.view().geometry(), QRect(QPoint(margin, margin), panel.view().size()));
  EXPECT_EQ(panel.size(), panel.view().size() + QSize(2 * margin, 2 * margin));
  QImage image = rendered(panel);
  // Under the card the shadow darkens the clear margin; the far corners stay clear.
  int x = panel.width() / 2;
  int y = panel.view().geometry().bottom() + 4;
  EXPECT_GT(image.pixelColor(x, y).alpha(), 20);
  EXPECT_LT(image.pixelColor(x, y).lightness(), 40);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(image.pixelColor(panel.width() - 1, 0).alpha(), 0);
}

TEST(HeadsUpBanner, OriginSitsInTheTopRightOfTheAvailableArea) {
  // The card's left edge is the area's right + 1 minus its width minus 16, and its top is the
  // area's top plus 12: 1920 - 330 - 16 = 1574 and 27 + 12 = 39. On a screen from -1280 to 0 it is
  // -429 - 16 = -445 at y 12. The card's height plays no part.
  EXPECT_EQ(HeadsUpBanner::origin({330, 80}, QRect(0, 27, 1920, 1053)), QPoint(1920 - 330 - 16, 27 + 12));
  EXPECT_EQ(HeadsUpBanner::origin({429, 90}, QRect(-1280, 0, 1280, 1024)), QPoint(-429 - 16, 12));
}

// Runs the placement test below in a separate run with three screens and requires that it passed.
TEST(HeadsUpBanner, PlacedOnThePointersScreenElseThePrimary) {
  auto run = pondrel::testing::runOnThreeScreens("HeadsUpBanner.PlacementWithThreeScreens");
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

TEST(HeadsUpBanner, PlacementWithThreeScreens) {
  PONDREL_REQUIRE_ISOLATED();
  ASSERT_EQ(QGuiApplication::screens().size(), 3);
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  struct Row {
    QPoint pointer;
    int screen;
  };
  // Screen index 0 stands for the primary screen rather than screens()[0], since the last three
  // points are expected to fall back to it.
  for (Row row : {Row{{2000, 700}, 1}, Row{{5000, 300}, 2}, Row{{10, 10}, 0}, Row{{5000, 50}, 0}, Row{{-50, -50}, 0}}) {
    QCursor::setPos(row.pointer);
    ASSERT_EQ(QCursor::pos(), row.pointer);
    QScreen* expected = row.screen == 0 ? QGuiApplication::primaryScreen() : QGuiApplication::screens()[row.screen];
    EXPECT_EQ(HeadsUpBanner::targetScreen(row.pointer), expected);
    banner.show(BannerContent::headsUp(bannerMeeting(600)), std::nullopt, {});
    QRect available = expected->availableGeometry();
    // The card keeps its distance from the edges; the clear margin for its shadow lies beyond.
    const BannerView& card = banner.panel()->view();
    // The panel's position plus the card's offset inside it is where the card lands on the screen.
    EXPECT_EQ(banner.panel()->pos() + card.pos(),
              QPoint(available.right() + 1 - card.width() - 16, available.top() + 12))
        << row.pointer.x() << "," << row.pointer.y();
  }
}

// Only on xcb: a note's panel carries the capture-exclusion mark, and the next panel, for a
// heads-up, does not carry it.
TEST(HeadsUpBannerInSession, PrivateBannersCarryTheX11CaptureMark) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs the X11 session of scripts/test-session";
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  banner.show(BannerContent::note("a", "b"), std::nullopt, {});
  ASSERT_NE(banner.panel(), nullptr);
  EXPECT_TRUE(WindowStates::hasCaptureExclusion(banner.panel()->windowHandle()));
  banner.show(BannerContent::headsUp(bannerMeeting(600)), std::nullopt, {});
  ASSERT_NE(banner.panel(), nullptr);
  EXPECT_FALSE(WindowStates::hasCaptureExclusion(banner.panel()->windowHandle()));
}

// Opens an ordinary window beside the banner, switches the window manager to the second desktop,
// then requires that the ordinary window is hidden while the same banner panel stays viewable.
TEST(HeadsUpBannerInSession, StaysInSightWhenTheUserSwitchesDesktops) {
  PONDREL_REQUIRE_SESSION();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs the X11 session of scripts/test-session";
  if (qgetenv("PONDREL_SESSION_WM") != "1")
    GTEST_SKIP() << "needs the window manager of PONDREL_SESSION_WM=1";
  using pondrel::testing::processEventsUntil;
  BannerScope scope;
  SpyAnnouncer announcer;
  FakeSounds sounds;
  HeadsUpBanner banner(scope.contextSource(), &sounds, &announcer);
  // An ordinary window beside it, which the switch must hide, so the banner's staying means
  // something.
  QWidget other;
  other.setWindowTitle(QStringLiteral("Window of the first desktop"));
  other.resize(200, 100);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  banner.show(BannerContent::headsUp(bannerMeeting(600)), std::nullopt, {});
  QPointer<BannerPanel> panel = banner.panel();
  ASSERT_NE(panel, nullptr);
  // It stays until the test is done with it, however long the window manager takes.
  banner.closeTimer()->stop();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  // Waits until the window is marked for all desktops, the state that must keep it in sight after
  // the switch.
  EXPECT_TRUE(processEventsUntil([&] { return WindowStates::isOnAllDesktops(panel->windowHandle()); }));

  ASSERT_EQ(currentDesktop(), 0);
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("1")}), 0);
  // Back to the first desktop for the tests that follow in this session, whatever happens here.
  struct Back {
    // The destructor runs on every way out of the test, including a failed ASSERT that returns
    // early.
    ~Back() { QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("0")}); }
  } back;
  ASSERT_TRUE(processEventsUntil([] { return currentDesktop() == 1; })) << "the window manager kept one desktop";
  ASSERT_TRUE(processEventsUntil([&] { return !viewable(other); })) << "the switch hid nothing";
  // The same panel shows that the switch did not make the banner close and show again.
  ASSERT_EQ(banner.panel(), panel.data());
  EXPECT_TRUE(viewable(*panel));
}
