#include "app/menubar/MenuBarController.h"
#include "app/menubar/MenuPanelWindow.h"
#include "app/settings/SettingsStore.h"
#include "app/theme/Theme.h"
#include "platform/MemoryDefaults.h"
#include "platform/SystemClock.h"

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
#include <QTest>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::processEventsUntil;

namespace {

/// Screenshots are kept for people to look at; the folder comes from the test's settings.
QString artifactPath(const QString& name) {
  QString folder = qEnvironmentVariable("PONDREL_ARTIFACT_DIR", QDir::current().filePath("artifacts"));
  QDir().mkpath(folder);
  return QDir(folder).filePath(name);
}

QImage screenshot(const QString& name) {
  QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  image.save(artifactPath(name));
  return image;
}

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
  ASSERT_TRUE(processEventsUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
      << "no system tray in this session";
  MemoryDefaults defaults;
  pondrel::testing::FakeLoginItem loginItem;
  SettingsStore store(defaults, loginItem);
  MenuBarController::Options options;
  options.panelOpened = [] {};
  MenuBarController item(store, options);
  MenuBarState state;
  state.hasCalendarAccess = true;
  MeetingEvent meeting;
  meeting.id = "m";
  meeting.title = "Weekly sync";
  meeting.start = SystemClock::now() + 720;
  meeting.end = meeting.start + 1800;
  meeting.calendarName = "Work";
  state.upcoming.push_back(meeting);
  item.update(state);

  ASSERT_TRUE(processEventsUntil([&] {
    return item.host() == MenuBarController::Host::systemTray && !item.trayIconGeometry().isEmpty();
  }));
  QRect icon = item.trayIconGeometry();
  QTest::qWait(300);  // the tray paints the embedded icon
  QImage tray = screenshot("tray-item.png");
  EXPECT_GT(brightPixels(tray, icon), 10) << "the symbol is not visible in the tray";

  QPoint centre = icon.center();
  QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
  ASSERT_TRUE(processEventsUntil([&] { return item.isPanelShown(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&item.panel()));
  QTest::qWait(300);
  QImage opened = screenshot("tray-panel.png");
  QRect panel = item.panel().frameGeometry();
  EXPECT_EQ(panel.width(), 348);
  QColor corner = opened.pixelColor(panel.left() + 3, panel.bottom() - 3);
  EXPECT_TRUE(test::near(corner, Theme::background(), 12)) << corner.name().toStdString();
}
