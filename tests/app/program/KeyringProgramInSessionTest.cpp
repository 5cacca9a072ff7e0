#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "app/calendar/UnsavedSubscriptionStore.h"
#include "core/model/AlertSettings.h"
#include "platform/secrets/LibsecretVault.h"
#include "support/app/EventWaiting.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/RunningProgramFixture.h"
#include "support/app/SectionTestSupport.h"
#include "support/app/SessionKeyring.h"
#include "support/app/SubscriptionCalls.h"
#include "support/platform/FileMode.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using namespace std::chrono_literals;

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

TEST_F(KeyringProgramInSession, ALinkAddedBeforeTheKeyringTookItReachesItAfterARestart) {
  const bool working = qEnvironmentVariable("PONDREL_SESSION_KEYRING", QStringLiteral("unlocked")) == "unlocked";
  // Short enough that a prompt nobody answers ends within the test's own limits.
  LibsecretVault vault{LibsecretVault::Limits{5s, 8s}};
  testing::LoopbackHttpServer server;
  server.setHandler([](const testing::LoopbackHttpServer::Request&) {
    return testing::LoopbackHttpServer::Response{
        200, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Team\r\nEND:VCALENDAR\r\n", "text/calendar"};
  });
  const std::filesystem::path unsaved =
      dataFile(QString::fromUtf8(UnsavedSubscriptionStore::kFileName.data())).toStdString();

  // The first run: the calendar-links section over the session's keyring, keeping what waits
  // for it in the program's own data folder.
  std::string id;
  {
    ICSCalendarProvider::Options options;
    options.download.loopbackBase = server.baseURL();
    options.unsavedFile = unsaved;
    ICSCalendarProvider provider(vault, options);
    SubscriptionsModel model(provider);
    SubscriptionsSection section(model);
    ASSERT_TRUE(testing::processEventsUntil([&] { return !provider.isSyncing(); }));
    section.linkField()->insert(QStringLiteral("https://calendar.example.org/restart-check.ics"));
    section.addButton()->click();
    ASSERT_TRUE(testing::processEventsUntil([&] { return !model.isBusy(); }));
    ASSERT_EQ(model.list().size(), 1u);
    id = model.list().front().id;
    if (!working) {
      EXPECT_NE(testing::shownLabel(section, QStringLiteral("Not saved in the keyring yet")), nullptr);
      EXPECT_EQ(testing::modeOf(unsaved), 0600u);
    }
    // Quit while the keyring still has not taken it.
  }
  if (!working) {
    ASSERT_TRUE(testing::makeTheKeyringWork());
  }

  // The program starts again, now with a keyring that works: the link reaches it, and the file
  // that kept it goes.
  startRunning();
  EXPECT_TRUE(testing::processEventsUntil([&] {
    std::vector<ICSSubscription> stored = testing::storedLinks(vault);
    return stored.size() == 1 && stored.front().id == id;
  })) << running.readAllStandardError().toStdString();
  EXPECT_TRUE(testing::processEventsUntil([&] { return !std::filesystem::exists(unsaved); }));
  EXPECT_TRUE(answersOnItsBus());
  running.kill();
  running.waitForFinished();
  testing::saveLinks(vault, {});
}

#endif

}  // namespace
}  // namespace pondrel
