/*
 * Runs a real TakeoverController in an X11 session with a window manager, over another
 * application's full-screen window, and checks the states the manager records, the covering pixels
 * of a screen grab and that a real Escape press answers the takeover; without such a session the
 * test skips.
 */
#include "app/takeover/TakeoverController.h"

#include "app/takeover/TakeoverWindow.h"
#include "app/theme/Theme.h"
#include "platform/x11/WindowStates.h"

#include "support/app/Artifacts.h"
#include "support/app/EventWaiting.h"
#include "support/app/FakeSounds.h"
#include "support/app/Pixels.h"
#include "support/app/Session.h"
#include "support/app/SpyAnnouncer.h"
#include "support/app/TakeoverSamples.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;
using pondrel::testing::artifactPath;
using pondrel::testing::FakeSounds;

TEST(TakeoverInSession, CoversTheScreenAboveAFullScreenWindow) {
  PONDREL_REQUIRE_SESSION();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs the X11 session of scripts/test-session";
  // Both the variable's presence and the value 1 are required before running.
  if (!qEnvironmentVariableIsSet("PONDREL_SESSION_WM") || qgetenv("PONDREL_SESSION_WM") != "1")
    GTEST_SKIP() << "needs the window manager of PONDREL_SESSION_WM=1";
  using pondrel::testing::processEventsUntil;
  QScreen* screen = QGuiApplication::primaryScreen();
  // A colour far from the theme background, so grabbed pixels tell the covered window from the
  // takeover.
  const QColor green(0, 200, 0);

  // Another application's full-screen window, in front until the takeover comes.
  QWidget other;
  other.setWindowTitle(QStringLiteral("Full-screen test window"));
  QPalette palette = other.palette();
  palette.setColor(QPalette::Window, green);
  other.setPalette(palette);
  other.setAutoFillBackground(true);
  other.showFullScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  ASSERT_TRUE(processEventsUntil([&] { return other.geometry() == screen->geometry(); }));
  // Waits until the centre of a screen grab is within 8 of green, so the other window is truly in
  // front before the takeover appears.
  ASSERT_TRUE(processEventsUntil(
      [&] { return near(screen->grabWindow(0).toImage().pixelColor(screen->geometry().center()), green, 8); }));

  TakeoverScope scope;
  FakeSounds sounds;
  SpyAnnouncer announcer;
  TakeoverController controller(scope.contextSource(), nullptr, &sounds, &announcer);
  std::vector<TakeoverAction> answers;
  controller.showMeeting(takeoverMeeting(60), {}, {}, [&](const TakeoverAction& action) { answers.push_back(action); });
  ASSERT_EQ(controller.windows().size(), 1);
  TakeoverWindow* window = controller.windows().first();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QWindow* handle = window->windowHandle();
  // The window manager keeps the states it honours in the window's _NET_WM_STATE.
  for (const char* state : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE"})
    EXPECT_TRUE(processEventsUntil([&] { return WindowStates::hasState(handle, state); })) << state;
  // Besides those two states, the window must be on every desktop and match the screen's geometry.
  EXPECT_TRUE(processEventsUntil([&] { return WindowStates::isOnAllDesktops(handle); }));
  EXPECT_TRUE(processEventsUntil([&] { return window->geometry() == screen->geometry(); }));

  // The background, at 96 % over whatever the X server keeps behind a window without a
  // compositor, or over the green window with one.
  QColor background = Theme::background();
  QColor translucent = background;
  translucent.setAlphaF(0.96f);
  // Accepts three results within a tolerance of 6: the background at 0.96 alpha over black, the
  // same over green, or the opaque background.
  auto covered = [&](const QColor& pixel) {
    return near(pixel, over(translucent, Qt::black), 6) || near(pixel, over(translucent, green), 6) ||
           near(pixel, background, 6);
  };
  QImage shot;
  EXPECT_TRUE(processEventsUntil([&] {
    shot = screen->grabWindow(0).toImage();
    // Two opposite corners, each 4 pixels in, must both be covered; on failure the top-left
    // pixel's colour is printed.
    return covered(shot.pixelColor(4, 4)) && covered(shot.pixelColor(shot.width() - 5, shot.height() - 5));
  })) << shot.pixelColor(4, 4).name().toStdString();
  // The grab is saved as an artifact for inspection.
  EXPECT_TRUE(shot.save(artifactPath(QStringLiteral("takeover-in-session.png"))));

  // A real key press: the takeover has the keyboard, not the window it covers.
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_TRUE(processEventsUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<TakeoverAction>{TakeoverAction::dismiss()});
  EXPECT_FALSE(controller.isShowing());
}
