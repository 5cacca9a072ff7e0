/*
 * Posts one notification through FreedesktopNotifications to a fake notification service on a
 * private D-Bus bus. It then checks every field the service recorded: application name, icon,
 * desktop-entry hint, replacement id, actions and timeout.
 */
#include "platform/desktop/FreedesktopNotifications.h"

#include "support/app/EventWaiting.h"
#include "support/app/FakeNotificationService.h"
#include "support/app/PrivateBus.h"

#include <gtest/gtest.h>

#include <optional>

namespace pondrel {
namespace {

using testing::FakeNotificationService;
using testing::Notice;
using testing::NoticeBoard;

TEST(FreedesktopNotificationsTest, PostsOneNoticeUnderPondrelsName) {
  testing::PrivateBus bus;
  // Without a dbus-daemon no private bus can run, so the test is skipped rather than failed.
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  NoticeBoard board;
  ASSERT_TRUE(bus.serve(std::make_unique<FakeNotificationService>(board), FreedesktopNotifications::kService,
                        FreedesktopNotifications::kPath));
  FreedesktopNotifications notifications(bus.connect());
  notifications.post("Pondrel 1.2.0 is available", "Update Pondrel the way you installed it.");

  // Posting is asynchronous, so the test pumps events until the board has recorded something.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !board.all().empty(); }));
  std::vector<Notice> notices = board.all();
  ASSERT_EQ(notices.size(), 1u);
  const Notice& notice = notices[0];
  EXPECT_EQ(notice.application, "Pondrel");
  // In the notifications specification, a replaces id of 0 asks for a new notice and a timeout of
  // -1 leaves expiry to the server.
  EXPECT_EQ(notice.replaces, 0u);
  EXPECT_EQ(notice.icon, "com.pondrel.Pondrel");
  EXPECT_EQ(notice.title, "Pondrel 1.2.0 is available");
  EXPECT_EQ(notice.body, "Update Pondrel the way you installed it.");
  EXPECT_TRUE(notice.actions.isEmpty());
  EXPECT_EQ(notice.hints.value("desktop-entry").toString(), "com.pondrel.Pondrel");
  EXPECT_EQ(notice.timeout, -1);
}

}  // namespace
}  // namespace pondrel
