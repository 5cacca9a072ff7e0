/*
 * Puts a menu bar controller with one upcoming meeting into a real X session tray and waits until
 * its icon is painted. It then clicks the icon with xdotool and checks that the panel opens 348
 * wide, with its corner painted in the theme background. Each wait polls the event loop, and
 * screenshots are saved as artifacts whether or not the checks pass.
 */
#include "app/menubar/MenuBarController.h"
#include "app/menubar/MenuPanelWindow.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Theme.h"
#include "platform/system/MemoryDefaults.h"
#include "platform/system/SystemClock.h"

#include "support/app/Artifacts.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/EventWaiting.h"
#include "support/app/Pixels.h"
#include "support/app/Session.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::artifactPath;
using pondrel::testing::near;
using pondrel::testing::processEventsUntil;

namespace {

// Window id 0 grabs the whole primary screen, tray included.
QImage grabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// Counts pixels with lightness over 200, clipped to the image first, so an area partly off screen
// only counts its visible part.
int brightPixels(const QImage& image, const QRect& area) {
  int count = 0;
  QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (image.pixelColor(x, y).lightness() > 200)
        ++count;
  return count;
}

}  // namespace

// Runs under Xvfb with a window manager and a system tray (scripts/test-session with
// PONDREL_SESSION_WM=1); the session bus has no StatusNotifierItem host, so the item falls
// back to the classic tray icon.
TEST(MenuBarController, ShowsInTheTrayAndOpensThePanelInSessionTray) {
  PONDREL_REQUIRE_SESSION();
  // The tray may come up only after the test starts, so its presence is polled.
  ASSERT_TRUE(processEventsUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
      << "no system tray in this session";
  MemoryDefaults defaults;
  pondrel::testing::FakeLoginItem loginItem;
  SettingsStore store(defaults, loginItem);
  MenuBarController::Options options;
  // Opening the panel needs no extra work in this test.
  options.panelOpened = [] {};
  MenuBarController item(store, options);
  MenuBarState state;
  state.hasCalendarAccess = true;
  MeetingEvent meeting;
  meeting.id = "m";
  meeting.title = "Weekly sync";
  // Times here come from the real clock, unlike the fixed clock of the unit tests.
  meeting.start = SystemClock::now() + 720;
  meeting.end = meeting.start + 1800;
  meeting.calendarName = "Work";
  state.upcoming.push_back(meeting);
  item.update(state);

  // The controller settles on its host asynchronously.
  ASSERT_TRUE(processEventsUntil([&] { return item.host() == MenuBarController::Host::systemTray; }));
  // The tray embeds the icon and paints it some moments after it was shown.
  QRect icon;
  QImage tray;
  // Polls until the icon has a geometry and more than 10 bright pixels in it, which means the tray
  // has painted it.
  bool seen = processEventsUntil([&] {
    icon = item.trayIconGeometry();
    if (icon.isEmpty())
      return false;
    tray = grabScreen();
    return brightPixels(tray, icon) > 10;
  });
  // Saved before the assertion, so a failure still leaves the picture to look at.
  tray.save(artifactPath("tray-item.png"));
  ASSERT_TRUE(seen) << "the symbol is not visible in the tray at " << icon.x() << "," << icon.y();

  QPoint centre = icon.center();
  // A real pointer click at the icon's centre, as a user would make.
  QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
  ASSERT_TRUE(processEventsUntil([&] { return item.isPanelShown(); }));
  QRect panel = item.panel().frameGeometry();
  EXPECT_EQ(panel.width(), 348);
  QImage opened;
  QColor corner;
  bool drawn = processEventsUntil([&] {
    opened = grabScreen();
    // Samples a pixel 3 inside the bottom-left corner and waits until it is within 12 of the theme
    // background.
    corner = opened.pixelColor(panel.left() + 3, panel.bottom() - 3);
    return near(corner, Theme::background(), 12);
  });
  opened.save(artifactPath("tray-panel.png"));
  EXPECT_TRUE(drawn) << corner.name().toStdString();
}
