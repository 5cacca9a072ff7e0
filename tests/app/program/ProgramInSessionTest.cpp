#include "app/program/SingleInstance.h"
#include "app/settings/SettingsStore.h"
#include "core/model/AlertSettings.h"
#include "core/model/QuickTimer.h"
#include "platform/system/QSettingsDefaults.h"
#include "platform/system/SystemClock.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/EventWaiting.h"
#include "support/app/Session.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program as the README's run command starts it, on the session's display and bus, with
/// a home of its own (defaults, data folder) that the test can look into.
class ProgramInSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    PONDREL_REQUIRE_SESSION();
    ASSERT_TRUE(home.isValid());
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // A sanitized build reports the network and timer tasks a quit leaves suspended as leaks
    // and exits 1; the program's own tests check for leaks, these check that it quits.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    AlertSettings settings;
    settings.linksEnabled = true;
    defaults().setText(SettingsStore::settingsKey, toJson(settings).dump());
  }

  void TearDown() override {
    if (running.state() != QProcess::NotRunning) {
      running.kill();
      running.waitForFinished();
    }
  }

  /// The running instance's defaults, read afresh.
  QSettingsDefaults defaults() const {
    return QSettingsDefaults(home.filePath(QStringLiteral("config/Pondrel/Pondrel.conf")));
  }
  QString dataFile(const QString& name) const { return home.filePath(QStringLiteral("data/Pondrel/") + name); }

  std::optional<QuickTimer> storedTimer() const {
    std::optional<std::string> text = defaults().text("quickTimer");
    QuickTimer timer;
    if (!text || !fromJson(Json::parse(*text, nullptr, false), timer))
      return std::nullopt;
    return timer;
  }

  void startRunning(const QStringList& arguments = {}) {
    running.setProcessEnvironment(environment);
    running.start(QStringLiteral(PONDREL_EXECUTABLE), arguments);
    ASSERT_TRUE(running.waitForStarted());
    ASSERT_TRUE(testing::processEventsUntil([&] { return busNameOwnedByRunning(); }))
        << running.readAllStandardError().toStdString();
  }

  /// Runs a second start to its end; its exit status, or -1 when it did not end.
  int runSecond(const QStringList& arguments) {
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(PONDREL_EXECUTABLE), arguments);
    if (!second.waitForFinished(60'000))
      return -1;
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  /// A method call the running instance answers only after the work in hand is done.
  bool roundTrip() {
    QDBusMessage activate = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                           SingleInstance::kInterface, QStringLiteral("Activate"));
    activate << QVariantMap();
    return QDBusConnection::sessionBus().call(activate).type() == QDBusMessage::ReplyMessage;
  }

  bool busNameOwnedByRunning() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    auto pid = bus->servicePid(SingleInstance::kServiceName);
    return pid.isValid() && qint64(pid.value()) == running.processId();
  }

  QTemporaryDir home;
  QProcessEnvironment environment;
  QProcess running;
};

TEST_F(ProgramInSessionTest, OwnsTheBusNameRunsTheCoordinatorAndQuitsCleanly) {
  startRunning();

  // An agent's question reaches the waiting list: the coordinator is running.
  ASSERT_TRUE(testing::processEventsUntil([&] { return QDir(dataFile(QStringLiteral("inbox"))).exists(); }));
  QFile message(dataFile(QStringLiteral("inbox/.q.json")));
  ASSERT_TRUE(message.open(QIODevice::WriteOnly));
  message.write(R"({"id":"q9","source":"Codex","kind":"question","title":"Merge?"})");
  message.close();
  ASSERT_TRUE(message.rename(dataFile(QStringLiteral("inbox/q.json"))));
  EXPECT_TRUE(testing::processEventsUntil([&] {
    QFile waiting(dataFile(QStringLiteral("waiting.json")));
    return waiting.open(QIODevice::ReadOnly) && waiting.readAll().contains("\"q9\"");
  }));

  // A plain second start is a reopen.
  EXPECT_EQ(runSecond({}), 0);
  EXPECT_EQ(running.state(), QProcess::Running);

  QDBusMessage quit = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                     SingleInstance::kInterface, QStringLiteral("ActivateAction"));
  quit << QStringLiteral("quit") << QVariantList() << QVariantMap();
  EXPECT_EQ(QDBusConnection::sessionBus().call(quit).type(), QDBusMessage::ReplyMessage);
  ASSERT_TRUE(running.waitForFinished(60'000));
  EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
  EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(SingleInstance::kServiceName));
}

TEST_F(ProgramInSessionTest, ScriptsAndTheFocusFilterReachTheRunningProgram) {
  // A shortcut the user keeps, run at the takeover of the script's alert below.
  QDir().mkpath(home.filePath(QStringLiteral("config/Pondrel/shortcuts")));
  QString shortcut = home.filePath(QStringLiteral("config/Pondrel/shortcuts/Note"));
  QString noted = home.filePath(QStringLiteral("noted.json"));
  QFile script(shortcut);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\ncp \"$1\" '" + noted.toUtf8() + ".tmp' && mv '" + noted.toUtf8() + ".tmp' '" +
               noted.toUtf8() + "'\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  AlertSettings settings;
  settings.linksEnabled = true;
  settings.shortcutOnTakeover = "Note";
  defaults().setText(SettingsStore::settingsKey, toJson(settings).dump());
  startRunning();

  auto call = [](const QString& interface, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                          interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 30'000);
  };
  QDBusMessage focus = call(QStringLiteral("com.pondrel.Pondrel.FocusFilter1"), QStringLiteral("Apply"),
                            {QStringLiteral("bannerOnly"), QStringLiteral("takeOver")});
  EXPECT_EQ(focus.type(), QDBusMessage::ReplyMessage) << focus.errorMessage().toStdString();
  // The Shortcuts actions wait for the coordinator, so this one also tells it is up.
  QDBusMessage resumed = call(QStringLiteral("com.pondrel.Pondrel.Shortcuts1"), QStringLiteral("ResumeAlerts"), {});
  EXPECT_EQ(resumed.arguments().value(0).toString(), QStringLiteral("Alerts are on."))
      << resumed.errorMessage().toStdString();
  QDBusMessage shown = call(QStringLiteral("com.pondrel.Pondrel.Script1"), QStringLiteral("ShowAlert"),
                            {QStringLiteral("Laundry is done"), QVariantMap()});
  EXPECT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();

  ASSERT_TRUE(testing::processEventsUntil([&] { return QFile::exists(noted); }));
  QFile input(noted);
  ASSERT_TRUE(input.open(QIODevice::ReadOnly));
  EXPECT_EQ(input.readAll(), R"({"event":"takeover","kind":"alert","source":"AppleScript","title":"Laundry is done"})");
}

TEST_F(ProgramInSessionTest, ASecondStartHandsItsLinkToTheRunningInstance) {
  startRunning();

  const Date handedOver = SystemClock::now();
  EXPECT_EQ(runSecond({QStringLiteral("pondrel://timer?minutes=5")}), 0);
  ASSERT_TRUE(roundTrip());
  std::optional<QuickTimer> timer = storedTimer();
  ASSERT_TRUE(timer.has_value());
  EXPECT_EQ(timer->minutes, 5);
  // About five minutes from the hand-over; the slack is for a slow machine, not a deadline.
  EXPECT_NEAR(timer->endsAt - handedOver, 300, 30);
}

TEST_F(ProgramInSessionTest, OfTwelveLinksAtStartTheFirstTenRun) {
  QStringList links;
  for (int minutes = 1; minutes <= 12; ++minutes)
    links << QStringLiteral("pondrel://timer?minutes=%1").arg(minutes);
  startRunning(links);

  // Launching runs the kept links in one go; a call answered after it sees them all done.
  ASSERT_TRUE(testing::processEventsUntil([&] { return storedTimer().has_value(); }));
  ASSERT_TRUE(roundTrip());
  ASSERT_TRUE(storedTimer().has_value());
  EXPECT_EQ(storedTimer()->minutes, 10);
}

TEST_F(ProgramInSessionTest, AnOpenCallOfTwentyThousandLinksRunsTenAndTheBusKeepsAnswering) {
  startRunning();
  ASSERT_TRUE(roundTrip());

  QStringList links;
  for (int i = 0; i < 20'000; ++i)
    links << QStringLiteral("pondrel://timer?minutes=%1").arg(i % 1440 + 1);
  QDBusMessage open = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                     SingleInstance::kInterface, QStringLiteral("Open"));
  open << links << QVariantMap();
  // Limits that only catch a hang.
  QDBusMessage opened = QDBusConnection::sessionBus().call(open, QDBus::Block, 20'000);
  EXPECT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();

  QDBusMessage introspect = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                           QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                           QStringLiteral("Introspect"));
  QDBusMessage described = QDBusConnection::sessionBus().call(introspect, QDBus::Block, 20'000);
  EXPECT_EQ(described.type(), QDBusMessage::ReplyMessage) << described.errorMessage().toStdString();
  ASSERT_TRUE(storedTimer().has_value());
  EXPECT_EQ(storedTimer()->minutes, 10);
}

TEST_F(ProgramInSessionTest, AJobRunsWithoutTheRunningInstance) {
  QProcess job;
  job.setProcessEnvironment(environment);
  job.start(QStringLiteral(PONDREL_EXECUTABLE), {QStringLiteral("--check-sharing"), QStringLiteral("1")});
  ASSERT_TRUE(job.waitForFinished(60'000));
  EXPECT_EQ(job.exitCode(), 0);
  EXPECT_TRUE(job.readAllStandardOutput().startsWith("sharing: "));
}

#endif

}  // namespace
}  // namespace pondrel
