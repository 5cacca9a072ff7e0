#include "app/state/SettingsStore.h"
#include "core/model/AlertSettings.h"
#include "platform/desktop/FreedesktopNotifications.h"
#include "platform/system/QSettingsDefaults.h"
#include "platform/system/SystemClock.h"
#include "support/app/EventWaiting.h"
#include "support/app/FakeNotificationService.h"
#include "support/app/IsolatedRun.h"
#include "support/app/RunningProgramFixture.h"
#include "support/app/Session.h"
#include "support/platform/SmallDisk.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program with its settings folder on a small disk of its own, and this test as the
/// desktop's notification service.
class SmallDiskInSessionTest : public testing::RunningProgramFixture {
protected:
  void prepareHome() override {
    PONDREL_REQUIRE_ISOLATED();
    const QString folder = home.filePath(QStringLiteral("config/Pondrel"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(disk.mount(folder.toStdString()));
    AlertSettings settings;
    settings.linksEnabled = true;
    keepSettings(settings);
  }

  /// Pauses alerts through the script commands, which save the settings.
  static void pause(int minutes) {
    QDBusMessage paused = callProgram(QStringLiteral("com.pondrel.Pondrel.Script1"), QStringLiteral("PauseAlerts"),
                                      {QVariant::fromValue(QDBusVariant(minutes))}, 30'000);
    ASSERT_EQ(paused.type(), QDBusMessage::ReplyMessage) << paused.errorMessage().toStdString();
    // The program sends its notice before its answer, and both come to this connection in
    // order: a notice of this pause is queued by now.
    QCoreApplication::processEvents();
  }

  /// The end of the pause a later run finds in the settings file.
  std::optional<Date> storedPause() const {
    QTemporaryDir later;
    const QString copy = later.filePath(QStringLiteral("Pondrel.conf"));
    if (!QFile::copy(home.filePath(QStringLiteral("config/Pondrel/Pondrel.conf")), copy))
      return std::nullopt;
    std::optional<std::string> stored = QSettingsDefaults(copy).text(SettingsStore::settingsKey);
    std::optional<Json> value = stored ? json::parse(*stored) : std::nullopt;
    std::optional<AlertSettings> settings = value ? decodeAlertSettings(*value) : std::nullopt;
    return settings ? settings->pausedUntil : std::nullopt;
  }

  testing::SmallDisk disk;
};

TEST(SmallDiskInSession, AFullSettingsDiskIsToldOnceAndThePauseIsSavedOnceThereIsRoom) {
  PONDREL_REQUIRE_SESSION();
  QString reason;
  // Not in a user namespace: the session bus would not know the user there.
  auto run = testing::runWithPrivateMounts(QStringLiteral("SmallDiskInSessionTest.InsideTheNamespace"), false, reason);
  if (!run)
    GTEST_SKIP() << reason.toStdString();
  EXPECT_EQ(run->exitCode, 0) << run->output.toStdString();
  EXPECT_TRUE(run->output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run->output.toStdString();
}

TEST_F(SmallDiskInSessionTest, InsideTheNamespace) {
  testing::NoticeBoard board;
  testing::FakeNotificationService service(board);
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.registerObject(QString::fromLatin1(FreedesktopNotifications::kPath), &service,
                                 QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService(QString::fromLatin1(FreedesktopNotifications::kService)));
  startRunning();
  // The Shortcuts actions wait for the coordinator, so an answer tells it is up.
  QDBusMessage resumed =
      callProgram(QStringLiteral("com.pondrel.Pondrel.Shortcuts1"), QStringLiteral("ResumeAlerts"), {}, 30'000);
  ASSERT_EQ(resumed.type(), QDBusMessage::ReplyMessage) << resumed.errorMessage().toStdString();

  disk.fill();
  pause(10);
  pause(20);
  ASSERT_TRUE(testing::processEventsUntil([&] { return !board.all().empty(); }));
  std::vector<testing::Notice> notices = board.all();
  ASSERT_EQ(notices.size(), 1u);
  const QString file = home.filePath(QStringLiteral("config/Pondrel/Pondrel.conf"));
  EXPECT_EQ(notices[0].title, QStringLiteral("Pondrel could not save Pondrel.conf"));
  EXPECT_TRUE(notices[0].body.startsWith(file + QStringLiteral(": No space left on device.")))
      << notices[0].body.toStdString();
  EXPECT_EQ(storedPause(), std::nullopt);

  disk.makeRoom();
  const Date before = SystemClock::now();
  pause(30);
  // The settings are saved just after the call is answered; a save of the earlier pauses, kept
  // while the disk was full, may come first.
  std::optional<Date> stored;
  EXPECT_TRUE(testing::processEventsUntil([&] {
    stored = storedPause();
    return stored && *stored >= before + 29 * 60;
  }));
  ASSERT_TRUE(stored.has_value());
  EXPECT_GE(*stored, before + 29 * 60);
  EXPECT_EQ(board.all().size(), 1u);
  bus.unregisterService(QString::fromLatin1(FreedesktopNotifications::kService));
  bus.unregisterObject(QString::fromLatin1(FreedesktopNotifications::kPath));
}

#endif

}  // namespace
}  // namespace pondrel
