/*
 * Checks the system-change watchers. TimeZoneWatcher reports a replaced zone link once and ignores
 * other files in its folder, and ClockJumpWatcher starts and stays quiet. SleepWatcher reports
 * only waking from logind's PrepareForSleep signal and fails without a bus. SystemChangeWatcher
 * starts the clock and time-zone watchers on any machine. The bus tests use a private bus and skip
 * where no dbus-daemon exists.
 */
#include "platform/system/ClockJumpWatcher.h"
#include "platform/system/SleepWatcher.h"
#include "platform/system/SystemChangeWatcher.h"
#include "platform/system/TimeZoneWatcher.h"
#include "support/app/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

TEST(TimeZoneWatcherTest, ReplacingTheZoneLinkIsReportedOnce) {
  QTemporaryDir dir;
  fs::path folder = dir.path().toStdString();
  // Link targets need not exist, so the test does not depend on installed zone data.
  fs::create_symlink("/usr/share/zoneinfo/Europe/Berlin", folder / "localtime");
  TimeZoneWatcher watcher(folder / "localtime");
  ASSERT_TRUE(watcher.start());
  QSignalSpy changed(&watcher, &TimeZoneWatcher::timeZoneChanged);

  // The way tools switch zones: a new link under a temporary name, renamed over the old one.
  fs::create_symlink("/usr/share/zoneinfo/Asia/Tokyo", folder / ".localtime.tmp");
  fs::rename(folder / ".localtime.tmp", folder / "localtime");
  ASSERT_TRUE(changed.wait(5000));
  // Runs pending events after the first signal so that a duplicate report would be counted too.
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 1);
}

TEST(TimeZoneWatcherTest, OtherEntriesOfTheFolderAreIgnored) {
  QTemporaryDir dir;
  fs::path folder = dir.path().toStdString();
  TimeZoneWatcher watcher(folder / "localtime");
  ASSERT_TRUE(watcher.start());
  QSignalSpy changed(&watcher, &TimeZoneWatcher::timeZoneChanged);
  std::ofstream(folder / "hostname") << "machine\n";
  // Waits three settle periods, so a report held back for settling would still have arrived.
  EXPECT_FALSE(changed.wait(TimeZoneWatcher::settleMilliseconds * 3));
}

TEST(TimeZoneWatcherTest, AMissingFolderCannotBeWatched) {
  TimeZoneWatcher watcher("/nonexistent-folder-of-pondrel/localtime");
  EXPECT_FALSE(watcher.start());
  EXPECT_FALSE(watcher.isWatching());
}

TEST(ClockJumpWatcherTest, StartsOnThisKernelAndStaysQuietWhileTheClockRuns) {
  ClockJumpWatcher watcher;
  ASSERT_TRUE(watcher.start());
  QSignalSpy changed(&watcher, &ClockJumpWatcher::clockChanged);
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 0);
}

TEST(SleepWatcherTest, WithoutABusItWatchesNothing) {
  // The address names a socket that does not exist, so the named connection stays disconnected; it
  // is removed by name at the end so the name is free again.
  QDBusConnection none =
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("pondrel-no-bus"));
  SleepWatcher watcher(none);
  EXPECT_FALSE(watcher.start());
  EXPECT_FALSE(watcher.isWatching());
  QDBusConnection::disconnectFromBus(QStringLiteral("pondrel-no-bus"));
}

TEST(SleepWatcherTest, OnlyTheWakeHalfOfPrepareForSleepIsReported) {
  testing::PrivateBus bus;
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  // logind lives on the system bus; here a connection of a private bus plays it.
  QDBusConnection logind = bus.connect();
  ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
  SleepWatcher watcher(bus.connect());
  ASSERT_TRUE(watcher.start());
  QSignalSpy woke(&watcher, &SleepWatcher::woke);

  // Sends the sleep half, then the wake half; only the wake half must raise woke.
  for (bool goingToSleep : {true, false}) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << goingToSleep;
    ASSERT_TRUE(logind.send(signal));
  }
  ASSERT_TRUE(woke.wait(5000));
  QCoreApplication::processEvents();
  EXPECT_EQ(woke.count(), 1);
}

TEST(SystemChangeWatcherTest, StartsWhateverThisMachineOffers) {
  SystemChangeWatcher watcher;
  watcher.start();
  EXPECT_TRUE(watcher.watchesClock());
  // /etc always exists; the system bus may not (containers), which must not matter.
  EXPECT_TRUE(watcher.watchesTimeZone());
}

}  // namespace
}  // namespace pondrel
