#include "app/program/SingleInstance.h"
#include "app/state/AlertMemoryStore.h"
#include "app/state/SettingsStore.h"
#include "core/model/AlertSettings.h"
#include "platform/system/QSettingsDefaults.h"
#include "platform/system/SystemClock.h"
#include "support/app/EventWaiting.h"
#include "support/app/RunningProgramFixture.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program whose save of a file fails while nothing else changes, until it quits.
class FailedSaveInSessionTest : public testing::RunningProgramFixture {
protected:
  void prepareHome() override {
    AlertSettings settings;
    settings.soundEnabled = false;
    // Pauses come over the bus, as from a script.
    settings.linksEnabled = true;
    keepSettings(settings);
  }

  QString settingsFile() const { return home.filePath(QStringLiteral("config/Pondrel/Pondrel.conf")); }

  /// Everything the program wrote to its standard error so far.
  const QString& errors() {
    errors_ += QString::fromUtf8(running.readAllStandardError());
    return errors_;
  }

  /// The end of the pause a later run finds in the settings file.
  std::optional<Date> storedPause() const {
    QTemporaryDir later;
    const QString copy = later.filePath(QStringLiteral("Pondrel.conf"));
    if (!QFile::copy(settingsFile(), copy))
      return std::nullopt;
    std::optional<std::string> stored = QSettingsDefaults(copy).text(SettingsStore::settingsKey);
    std::optional<Json> value = stored ? json::parse(*stored) : std::nullopt;
    std::optional<AlertSettings> settings = value ? decodeAlertSettings(*value) : std::nullopt;
    return settings ? settings->pausedUntil : std::nullopt;
  }

  void startAndWaitForTheCoordinator() {
    errors_.clear();
    startRunning();
    // The Shortcuts actions wait for the coordinator, so an answer tells it is up.
    QDBusMessage resumed =
        callProgram(QStringLiteral("com.pondrel.Pondrel.Shortcuts1"), QStringLiteral("ResumeAlerts"), {}, 30'000);
    ASSERT_EQ(resumed.type(), QDBusMessage::ReplyMessage) << resumed.errorMessage().toStdString();
  }

  void quitAndWait(bool bySignal) {
    if (bySignal) {
      running.terminate();
    } else {
      QDBusMessage quit = callProgram(SingleInstance::kInterface, QStringLiteral("ActivateAction"),
                                      {QStringLiteral("quit"), QVariantList(), QVariantMap()}, -1);
      EXPECT_EQ(quit.type(), QDBusMessage::ReplyMessage) << quit.errorMessage().toStdString();
    }
    ASSERT_TRUE(running.waitForFinished(60'000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0) << errors().toStdString();
  }

  /// How often `text` occurs in the program's standard error.
  qsizetype toldTimes(const QString& text) { return errors().count(text); }

private:
  QString errors_;
};

// A FIFO where QSettings keeps its lock fails every save of the settings. A pause set then is
// kept in memory; once the FIFO is gone the SIGTERM of a logout saves it, though nothing
// changed since. Left in place, the pause is lost, and the log says so once before the end.
TEST_F(FailedSaveInSessionTest, APauseWhoseSaveFailedIsSavedAtTheSignalOrToldLostInTheLog) {
  const QString lock = settingsFile() + QStringLiteral(".lock");
  const QString failed =
      QStringLiteral("Could not save %1: Its lock file Pondrel.conf.lock is not a regular file.").arg(settingsFile());
  const QString lost = QStringLiteral("Pondrel could not save %1 before quitting: Its lock file Pondrel.conf.lock is "
                                      "not a regular file; the changes since its last save are lost.")
                           .arg(settingsFile());
  // Lost first: the pause of the later run is the one the file keeps.
  for (const bool causeGoes : {false, true}) {
    SCOPED_TRACE(causeGoes ? "the cause goes" : "the cause stays");
    startAndWaitForTheCoordinator();
    ASSERT_EQ(::mkfifo(lock.toLocal8Bit().constData(), 0600), 0);
    const Date before = SystemClock::now();
    QDBusMessage paused = callProgram(QStringLiteral("com.pondrel.Pondrel.Script1"), QStringLiteral("PauseAlerts"),
                                      {QVariant::fromValue(QDBusVariant(9))}, 30'000);
    ASSERT_EQ(paused.type(), QDBusMessage::ReplyMessage) << paused.errorMessage().toStdString();
    ASSERT_TRUE(testing::processEventsUntil([&] { return toldTimes(failed) > 0; })) << errors().toStdString();

    if (causeGoes) {
      ASSERT_TRUE(QFile::remove(lock));
    }
    auto pausedThisRun = [&] {
      std::optional<Date> stored = storedPause();
      return stored && *stored >= before;
    };
    ASSERT_FALSE(pausedThisRun()) << "nothing saved the pause before the quit";
    quitAndWait(true);

    if (causeGoes) {
      ASSERT_TRUE(pausedThisRun()) << errors().toStdString();
      EXPECT_NEAR(*storedPause() - before, 9 * 60, 60);
      EXPECT_EQ(toldTimes(lost), 0);
    } else {
      EXPECT_FALSE(pausedThisRun());
      EXPECT_EQ(toldTimes(lost), 1) << errors().toStdString();
      ASSERT_TRUE(QFile::remove(lock));
    }
  }
}

// A meeting sent away while its answer could not be saved must not come back after Quit and a
// restart: the quit saves the memory of alerts once the folder in the way is gone.
TEST_F(FailedSaveInSessionTest, ADismissalWhoseSaveFailedIsSavedAtQuit) {
  if (qgetenv("PONDREL_SESSION_WM") != "1")
    GTEST_SKIP() << "needs the window manager of PONDREL_SESSION_WM=1, which gives the takeover the keyboard";
  ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("calendars/work/team"))));
  startAndWaitForTheCoordinator();
  // A folder that is not empty where the file belongs: the rename of every save fails.
  QFile::remove(dataFile(QStringLiteral("alerts.json")));
  ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("alerts.json/in the way"))));

  const QString title = QStringLiteral("Planning that was sent away");
  const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(AlertSettings().leadTimeSeconds);
  const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
  const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pondrel tests//EN\r\nBEGIN:VEVENT\r\n"
                         "UID:planning@pondrel.test\r\nDTSTAMP:" +
                         start.toString(format).toUtf8() + "\r\nDTSTART:" + start.toString(format).toUtf8() +
                         "\r\nDTEND:" + start.addSecs(1800).toString(format).toUtf8() + "\r\nSUMMARY:" +
                         title.toUtf8() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  ASSERT_TRUE(placeDataFile(QStringLiteral("calendars/work/team/planning.ics"), ics));
  ASSERT_TRUE(testing::processEventsUntil([&] { return windowShows(title); })) << errors().toStdString();
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(testing::processEventsUntil([&] { return !windowShows(title); })) << errors().toStdString();
  const QString failed = QStringLiteral("Could not save %1: ").arg(dataFile(QStringLiteral("alerts.json")));
  ASSERT_TRUE(testing::processEventsUntil([&] { return toldTimes(failed) > 0; })) << errors().toStdString();

  ASSERT_TRUE(QDir(dataFile(QStringLiteral("alerts.json"))).removeRecursively());
  ASSERT_FALSE(QFile::exists(dataFile(QStringLiteral("alerts.json")))) << "nothing saved it before the quit";
  quitAndWait(false);

  const AlertMemoryStore::Saved saved =
      AlertMemoryStore(dataFile(QStringLiteral("alerts.json")).toStdString()).load();
  ASSERT_EQ(saved.handled.size(), 1u) << errors().toStdString();
  EXPECT_TRUE(saved.handled.begin()->ends_with("|" + std::to_string(start.toSecsSinceEpoch())));
}

#endif

}  // namespace
}  // namespace pondrel
