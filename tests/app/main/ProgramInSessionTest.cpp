/*
 * Starts the built executable as a real process on the session's display and D-Bus; it is compiled
 * only when PONDREL_EXECUTABLE names that program. One test covers the single-instance flow: the
 * first process comes to own SingleInstance::kServiceName. Later starts, with a link or without
 * one, exit 0 while the first keeps running. An ActivateAction quit call over the bus then ends
 * the first process with exit code 0. The other test runs a --check-sharing job, which finishes on
 * its own and prints a line starting with sharing:.
 */
#include "app/main/SingleInstance.h"

#include "support/app/EventWaiting.h"
#include "support/app/Session.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program as the README's run command starts it, on the session's display and bus.
class ProgramInSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    PONDREL_REQUIRE_SESSION();
    environment = QProcessEnvironment::systemEnvironment();
    // Removing the variable leaves the child on the session's default platform rather than one the
    // test environment may set.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  }

  void TearDown() override {
    // A process left running by a failed test is killed, so it does not hold the bus name into the
    // next test.
    if (running.state() != QProcess::NotRunning) {
      running.kill();
      running.waitForFinished();
    }
  }

  /// Runs a second start to its end; its exit status, or -1 when it did not end.
  int runSecond(const QStringList& arguments) {
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(PONDREL_EXECUTABLE), arguments);
    // A start still running after sixty seconds counts as failed, the same as an abnormal exit.
    if (!second.waitForFinished(60'000))
      return -1;
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  bool busNameOwnedByRunning() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // Compares the name owner's pid with the first process, so a different instance holding the
    // name does not pass.
    auto pid = bus->servicePid(SingleInstance::kServiceName);
    return pid.isValid() && qint64(pid.value()) == running.processId();
  }

  QProcessEnvironment environment;
  QProcess running;
};

TEST_F(ProgramInSessionTest, OwnsTheBusNameTakesLinksFromASecondStartAndQuitsCleanly) {
  running.setProcessEnvironment(environment);
  running.start(QStringLiteral(PONDREL_EXECUTABLE));
  ASSERT_TRUE(running.waitForStarted());
  // Taking the name happens some time after start, so the loop polls; stderr is printed if the
  // name never arrives.
  ASSERT_TRUE(testing::processEventsUntil([&] { return busNameOwnedByRunning(); }))
      << running.readAllStandardError().toStdString();

  EXPECT_EQ(runSecond({QStringLiteral("pondrel://timer?minutes=5")}), 0);
  EXPECT_EQ(runSecond({}), 0);
  EXPECT_EQ(running.state(), QProcess::Running);

  QDBusMessage quit = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                     SingleInstance::kInterface, QStringLiteral("ActivateAction"));
  // The three arguments are the action name, an empty parameter list and an empty platform-data
  // map.
  quit << QStringLiteral("quit") << QVariantList() << QVariantMap();
  EXPECT_EQ(QDBusConnection::sessionBus().call(quit).type(), QDBusMessage::ReplyMessage);
  ASSERT_TRUE(running.waitForFinished(60'000));
  EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(running.exitCode(), 0);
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
