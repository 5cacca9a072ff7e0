#include "app/program/StartGate.h"

#include "app/program/SingleInstance.h"
#include "platform/files/DataFolderLock.h"
#include "support/app/PrivateBus.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace pondrel {
namespace {

using StartGate::Verdict;
using State = DataFolderLock::State;
using namespace std::chrono_literals;

class StartGateTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!bus.isRunning())
      GTEST_SKIP() << "dbus-daemon could not be started";
  }

  std::filesystem::path folder() const { return std::filesystem::path(data.path().toStdString()) / "Pondrel"; }

  testing::PrivateBus bus;
  QTemporaryDir data;
  const QStringList links{QStringLiteral("pondrel://timer?minutes=5")};
};

TEST_F(StartGateTest, ARunningPondrelTakesTheLinksAndTheFolderStaysItsOwn) {
  SingleInstance running(bus.connect());
  QStringList opened;
  running.onOpen = [&](const QStringList& handed) { opened += handed; };
  ASSERT_EQ(running.claim(), SingleInstance::Claim::owned);

  DataFolderLock lock(folder());
  EXPECT_EQ(StartGate::settle(bus.connect(), links, lock), Verdict::handedOver);
  EXPECT_EQ(opened, links);
  DataFolderLock runner(folder());
  EXPECT_EQ(runner.take(), State::held);
}

TEST_F(StartGateTest, NobodyRunningGivesTheFolderToThisStartWithOrWithoutABus) {
  for (QDBusConnection connection : {bus.connect(), QDBusConnection(QStringLiteral("pondrel-no-such-connection"))}) {
    SCOPED_TRACE(connection.isConnected() ? "bus" : "no bus");
    DataFolderLock lock(folder());
    EXPECT_EQ(StartGate::settle(connection, links, lock), Verdict::run);
    DataFolderLock second(folder());
    EXPECT_EQ(second.take(), State::heldElsewhere);
  }
}

TEST_F(StartGateTest, AFolderHeldByACopyNobodyReachesEndsThisStart) {
  DataFolderLock holder(folder());
  ASSERT_EQ(holder.take(), State::held);

  // No bus to wait on: at once.
  DataFolderLock lock(folder());
  EXPECT_EQ(StartGate::settle(QDBusConnection(QStringLiteral("pondrel-no-such-connection")), links, lock),
            Verdict::alreadyRunning);
  // A bus on which the holder never shows (another session's copy): after the wait.
  EXPECT_EQ(StartGate::settle(bus.connect(), links, lock, 300ms), Verdict::alreadyRunning);
}

// Two starts at once: the one that took the folder a moment ago owns the bus name shortly
// after, and the other hands its links to it instead of giving up.
TEST_F(StartGateTest, AHolderThatComesOnTheBusWhileThisStartWaitsTakesTheLinks) {
  DataFolderLock holderLock(folder());
  ASSERT_EQ(holderLock.take(), State::held);
  SingleInstance holder(bus.connect());
  QStringList opened;
  holder.onOpen = [&](const QStringList& handed) { opened += handed; };
  std::thread claiming([&] {
    std::this_thread::sleep_for(300ms);
    holder.claim();
  });
  DataFolderLock lock(folder());
  const Verdict verdict = StartGate::settle(bus.connect(), links, lock, 20s);
  claiming.join();
  EXPECT_EQ(verdict, Verdict::handedOver);
  EXPECT_EQ(opened, links);
}

// A Pondrel killed a moment ago still owns the name until the bus notices, and answers nothing;
// its lock is gone already. The start looks again and runs; only a holder that stays on the
// bus and stays silent ends it, within a few seconds.
TEST_F(StartGateTest, ANameHolderThatDoesNotAnswerIsLookedAtAgain) {
  for (bool goesAway : {true, false}) {
    SCOPED_TRACE(goesAway ? "the holder goes" : "the holder stays");
    // Owns the name and exports nothing, so every hand-over fails at once.
    QDBusConnection silent = bus.connect();
    ASSERT_TRUE(silent.registerService(QString::fromLatin1(SingleInstance::kServiceName)));
    auto holderLock = std::make_unique<DataFolderLock>(folder());
    ASSERT_EQ(holderLock->take(), State::held);
    std::thread dying([&] {
      if (!goesAway)
        return;
      std::this_thread::sleep_for(300ms);
      holderLock.reset();
      silent.unregisterService(QString::fromLatin1(SingleInstance::kServiceName));
    });
    DataFolderLock lock(folder());
    QElapsedTimer elapsed;
    elapsed.start();
    const Verdict verdict = StartGate::settle(bus.connect(), links, lock, 20s);
    dying.join();
    EXPECT_EQ(verdict, goesAway ? Verdict::run : Verdict::notAnswered);
    EXPECT_LT(elapsed.elapsed(), 10'000);
    silent.unregisterService(QString::fromLatin1(SingleInstance::kServiceName));
  }
}

}  // namespace
}  // namespace pondrel
