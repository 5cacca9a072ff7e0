#include "core/model/AlertSettings.h"
#include "support/app/EventWaiting.h"
#include "support/app/RunningProgramFixture.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program as a user starts it, in a session whose keyring the test command chose
/// (PONDREL_SESSION_KEYRING): unlocked, prompting and never answered, or none at all. Whatever
/// the keyring does, the program answers on its bus and alerts.
class KeyringProgramInSession : public testing::RunningProgramFixture {
protected:
  void prepareHome() override {
    if (qgetenv("PONDREL_SESSION_WM") != "1")
      GTEST_SKIP() << "needs the window manager of PONDREL_SESSION_WM=1, which gives the takeover the keyboard";
    AlertSettings settings;
    settings.linksEnabled = true;
    settings.soundEnabled = false;
    keepSettings(settings);
    ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("calendars/work/team"))));
  }

  /// Introspection of the program's object, answered within a limit that only catches a hang.
  bool answersOnItsBus() {
    QDBusMessage reply =
        callProgram(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {}, 20'000);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toString().contains("<node");
  }

  void writeMeeting(const QString& title, int startsInSeconds) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(startsInSeconds);
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pondrel tests//EN\r\nBEGIN:VEVENT\r\n"
        "UID:keyring-check@pondrel.test\r\nDTSTAMP:" +
        start.toString(format).toUtf8() + "\r\nDTSTART:" + start.toString(format).toUtf8() +
        "\r\nDTEND:" + start.addSecs(1800).toString(format).toUtf8() + "\r\nSUMMARY:" + title.toUtf8() +
        "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_TRUE(placeDataFile(QStringLiteral("calendars/work/team/meeting.ics"), text));
  }
};

TEST_F(KeyringProgramInSession, AnswersAndAlertsWhateverTheKeyringDoes) {
  startRunning();
  EXPECT_TRUE(answersOnItsBus());

  // A meeting that starts within its alert's lead time takes over as soon as it is read.
  writeMeeting(QStringLiteral("Keyring check meeting"), 40);
  ASSERT_TRUE(testing::processEventsUntil([] { return windowShows(QStringLiteral("Keyring check meeting")); }))
      << running.readAllStandardError().toStdString();
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_TRUE(testing::processEventsUntil([] { return !windowShows(QStringLiteral("Keyring check meeting")); }));

  ASSERT_TRUE(testing::processEventsUntil([&] { return QDir(dataFile(QStringLiteral("inbox"))).exists(); }));
  ASSERT_TRUE(
      placeDataFile(QStringLiteral("inbox/q.json"),
                    R"({"id":"keyring-q","source":"Keyringcheck","kind":"question","title":"Keyring question"})"));
  EXPECT_TRUE(testing::processEventsUntil([] { return windowShows(QStringLiteral("Keyringcheck has a question")); }))
      << running.readAllStandardError().toStdString();

  EXPECT_EQ(runSecond({QStringLiteral("pondrel://resume")}), 0);
  EXPECT_TRUE(answersOnItsBus());
  EXPECT_EQ(running.state(), QProcess::Running);
}

#endif

}  // namespace
}  // namespace pondrel
