/*
 * Runs the real widget in an X11 session with a window manager, using the system clock and a
 * wall-clock scheduler. It writes a widget file and checks that the headline shows. It then checks
 * that the window manager marks the window as below others, off the taskbar and pager, and on all
 * desktops. Next it rewrites the file and sends the reload signal over the session D-Bus from a
 * second connection, and checks the headline changes. Last it checks a click joins the meeting and
 * saves a screenshot of the whole screen. Without such a session the test skips.
 */
#include "widget/NextMeetingWidget.h"

#include "platform/system/SystemClock.h"
#include "platform/system/WallClockScheduler.h"
#include "platform/x11/WindowStates.h"
#include "tests/support/app/Artifacts.h"
#include "tests/support/app/EventWaiting.h"
#include "tests/support/app/Session.h"
#include "widget/NextMeetingWidgetView.h"
#include "widgetviews/WidgetContentView.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetReload.h"
#include "widgetviews/WidgetText.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Reads the text named "title" inside the view's content. It gives an empty string when there is
// none, so a face without a headline fails the comparison instead of crashing.
QString headline(const NextMeetingWidget& widget) {
  auto* title = widget.view()->content()->findChild<WidgetText*>(QStringLiteral("title"));
  return title ? title->text() : QString();
}

TEST(NextMeetingWidgetInSession, StaysOnTheDesktopLayerAndFollowsTheApplicationsReload) {
  // Skips unless the test runs inside the prepared session.
  PONDREL_REQUIRE_SESSION();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs the X11 session of scripts/test-session";
  // Only a running window manager sets the window states checked below.
  if (qgetenv("PONDREL_SESSION_WM") != "1")
    GTEST_SKIP() << "needs the window manager of PONDREL_SESSION_WM=1";
  using testing::processEventsUntil;

  QTemporaryDir folder;
  // A location under a temporary folder, so the widget and the test writer share a file no other
  // process touches.
  std::optional<std::filesystem::path> file = WidgetFile::location(folder.path().toStdString(), "group");
  const WidgetSnapshot::Colors harbor{"#07131F", "#2F7CF6", "#7FD1FF", "#040B18"};
  // Each write uses the real time, so the meeting is always 600 seconds away, inside the join
  // window, whenever the test runs.
  auto write = [&](const char* title) {
    Date now = SystemClock::now();
    return WidgetFile::write({now, true, std::nullopt, harbor, {{"m1", title, now + 600, now + 2400, "Zoom", {}, {}}}},
                             file);
  };
  ASSERT_TRUE(write("Budget review"));

  WallClockScheduler scheduler;
  std::vector<std::string> opened;
  // Medium size, not a preview, the real clock, and an opener that records each link's text
  // instead of launching anything.
  NextMeetingWidget widget({WidgetSize::medium, false, file, [] { return SystemClock::now(); }, &scheduler,
                            [&](const Url& url) { opened.push_back(url.text()); }});
  // The widget must be listening on the bus before the reload is sent, or the signal would go
  // unanswered.
  ASSERT_TRUE(widget.listen(QDBusConnection::sessionBus()));
  widget.show();
  QWidget* window = widget.view();
  // Window states can only be set once the window is mapped, so the test waits for it to be
  // exposed first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(headline(widget), QStringLiteral("Budget review"));

  QWindow* handle = window->windowHandle();
  // The window manager applies these states on its own time, so each one is polled while events
  // are processed.
  for (const char* state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
    EXPECT_TRUE(processEventsUntil([&] { return WindowStates::hasState(handle, state); })) << state;
  // Sticky: openbox keeps it as the all-desktops number rather than in the state list.
  EXPECT_TRUE(processEventsUntil([&] { return WindowStates::isOnAllDesktops(handle); }));

  // The application writes changed content and sends its signal from a connection of its own.
  ASSERT_TRUE(write("Launch go/no-go"));
  // A separately named connection, so the signal reaches the widget from a different sender, as it
  // would from the application.
  QDBusConnection application =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("widget-test-application"));
  // Sent only after the rewrite, so the reload picks up the new title.
  ASSERT_TRUE(WidgetReload::send(application));
  EXPECT_TRUE(processEventsUntil([&] { return headline(widget) == QStringLiteral("Launch go/no-go"); }));

  // A click during the join window joins the headline.
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, window->height() - 20));
  // The id comes from the rewritten meeting, and a single click yields exactly one link.
  EXPECT_EQ(opened, std::vector<std::string>{"pondrel://widget-join?id=m1"});

  QScreen* screen = QGuiApplication::primaryScreen();
  // Grabbing window 0 takes the whole screen, so the picture shows the widget on the desktop and
  // not just its own window.
  QImage shot = screen->grabWindow(0).toImage();
  EXPECT_TRUE(shot.save(testing::artifactPath(QStringLiteral("widget-in-session.png"))));
  // Drops the named connection so it does not outlive the test.
  QDBusConnection::disconnectFromBus(QStringLiteral("widget-test-application"));
}

}  // namespace
}  // namespace pondrel
