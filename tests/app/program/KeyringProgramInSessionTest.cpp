#include "app/program/SingleInstance.h"
#include "app/state/SettingsStore.h"
#include "core/model/AlertSettings.h"
#include "platform/system/QSettingsDefaults.h"
#include "support/app/EventWaiting.h"
#include "support/app/Session.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program as a user starts it, in a session whose keyring the test command chose
/// (PONDREL_SESSION_KEYRING): unlocked, prompting and never answered, or none at all. Whatever
/// the keyring does, the program answers on its bus and alerts.
class KeyringProgramInSession : public ::testing::Test {
protected:
  void SetUp() override {
    PONDREL_REQUIRE_SESSION();
    if (qgetenv("PONDREL_SESSION_WM") != "1")
      GTEST_SKIP() << "needs the window manager of PONDREL_SESSION_WM=1, which gives the takeover the keyboard";
    ASSERT_TRUE(home.isValid());
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    AlertSettings settings;
    settings.linksEnabled = true;
    settings.soundEnabled = false;
    QSettingsDefaults(home.filePath(QStringLiteral("config/Pondrel/Pondrel.conf")))
        .setText(SettingsStore::settingsKey, toJson(settings).dump());
    ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("calendars/work/team"))));
  }

  void TearDown() override {
    if (running.state() != QProcess::NotRunning) {
      running.kill();
      running.waitForFinished();
    }
  }

  QString dataFile(const QString& name) const { return home.filePath(QStringLiteral("data/Pondrel/") + name); }

  bool ownsTheBusName() {
    auto pid = QDBusConnection::sessionBus().interface()->servicePid(SingleInstance::kServiceName);
    return pid.isValid() && qint64(pid.value()) == running.processId();
  }

  /// Introspection of the program's object, answered within a limit that only catches a hang.
  bool answersOnItsBus() {
    QDBusMessage introspect = QDBusMessage::createMethodCall(
        SingleInstance::kServiceName, SingleInstance::kObjectPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    QDBusMessage reply = QDBusConnection::sessionBus().call(introspect, QDBus::Block, 20'000);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toString().contains("<node");
  }

  /// Whether a window whose title holds `name` shows on the display.
  static bool windowShows(const QString& name) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), name});
    if (!search.waitForFinished(20'000))
      return false;
    return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
  }

  void writeMeeting(const QString& title, int startsInSeconds) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(startsInSeconds);
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pondrel tests//EN\r\nBEGIN:VEVENT\r\n"
                      "UID:keyring-check@pondrel.test\r\nDTSTAMP:" +
                      start.toString(format).toUtf8() + "\r\nDTSTART:" + start.toString(format).toUtf8() +
                      "\r\nDTEND:" + start.addSecs(1800).toString(format).toUtf8() + "\r\nSUMMARY:" + title.toUtf8() +
                      "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    QFile file(dataFile(QStringLiteral("calendars/work/team/.meeting.ics")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    ASSERT_TRUE(file.rename(dataFile(QStringLiteral("calendars/work/team/meeting.ics"))));
  }

  void dropQuestion() {
    QFile message(dataFile(QStringLiteral("inbox/.q.json")));
    ASSERT_TRUE(message.open(QIODevice::WriteOnly));
    message.write(R"({"id":"keyring-q","source":"Keyringcheck","kind":"question","title":"Keyring question"})");
    message.close();
    ASSERT_TRUE(message.rename(dataFile(QStringLiteral("inbox/q.json"))));
  }

  int runSecond(const QStringList& arguments) {
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(PONDREL_EXECUTABLE), arguments);
    if (!second.waitForFinished(60'000))
      return -1;
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  QTemporaryDir home;
  QProcessEnvironment environment;
  QProcess running;
};

TEST_F(KeyringProgramInSession, AnswersAndAlertsWhateverTheKeyringDoes) {
  running.setProcessEnvironment(environment);
  running.start(QStringLiteral(PONDREL_EXECUTABLE), {});
  ASSERT_TRUE(running.waitForStarted());
  ASSERT_TRUE(testing::processEventsUntil([&] { return ownsTheBusName(); }))
      << running.readAllStandardError().toStdString();
  EXPECT_TRUE(answersOnItsBus());

  // A meeting that starts within its alert's lead time takes over as soon as it is read.
  writeMeeting(QStringLiteral("Keyring check meeting"), 40);
  ASSERT_TRUE(testing::processEventsUntil([] { return windowShows(QStringLiteral("Keyring check meeting")); }))
      << running.readAllStandardError().toStdString();
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_TRUE(testing::processEventsUntil([] { return !windowShows(QStringLiteral("Keyring check meeting")); }));

  ASSERT_TRUE(testing::processEventsUntil([&] { return QDir(dataFile(QStringLiteral("inbox"))).exists(); }));
  dropQuestion();
  EXPECT_TRUE(testing::processEventsUntil([] { return windowShows(QStringLiteral("Keyringcheck has a question")); }))
      << running.readAllStandardError().toStdString();

  EXPECT_EQ(runSecond({QStringLiteral("pondrel://resume")}), 0);
  EXPECT_TRUE(answersOnItsBus());
  EXPECT_EQ(running.state(), QProcess::Running);
}

#endif

}  // namespace
}  // namespace pondrel
