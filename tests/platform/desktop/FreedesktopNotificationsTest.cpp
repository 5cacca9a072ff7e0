#include "platform/desktop/FreedesktopNotifications.h"

#include "support/app/EventWaiting.h"
#include "support/app/PrivateBus.h"
#include "support/app/ServiceLog.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

namespace pondrel {
namespace {

struct Notice {
  QString application;
  uint replaces = 0;
  QString icon;
  QString title;
  QString body;
  QStringList actions;
  QVariantMap hints;
  int timeout = 0;
};

using NoticeBoard = testing::ServiceLog<Notice>;

class FakeNotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
  explicit FakeNotificationService(NoticeBoard& board) : board_(board) {}

public Q_SLOTS:
  uint Notify(const QString& application, uint replaces, const QString& icon, const QString& title, const QString& body,
              const QStringList& actions, const QVariantMap& hints, int timeout) {
    board_.add({application, replaces, icon, title, body, actions, hints, timeout});
    return 7;
  }

private:
  NoticeBoard& board_;
};

TEST(FreedesktopNotificationsTest, PostsOneNoticeUnderPondrelsName) {
  testing::PrivateBus bus;
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  NoticeBoard board;
  ASSERT_TRUE(bus.serve(std::make_unique<FakeNotificationService>(board), FreedesktopNotifications::kService,
                        FreedesktopNotifications::kPath));
  FreedesktopNotifications notifications(bus.connect());
  notifications.post("Pondrel 1.2.0 is available", "Update Pondrel the way you installed it.");

  ASSERT_TRUE(testing::processEventsUntil([&] { return !board.all().empty(); }));
  std::vector<Notice> notices = board.all();
  ASSERT_EQ(notices.size(), 1u);
  const Notice& notice = notices[0];
  EXPECT_EQ(notice.application, "Pondrel");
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

#include "FreedesktopNotificationsTest.moc"
