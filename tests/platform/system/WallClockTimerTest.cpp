/*
 * Tests that WallClockTimer, armed at an absolute Date, fires once through the event loop for a
 * past instant, stays disarmed for a NaN instant and drops an expiry not yet delivered when
 * stopped or re-armed. Also tests that dropping a WallClockScheduler handle cancels its work, even
 * from inside that work's own callback.
 */
#include "platform/system/WallClockScheduler.h"
#include "platform/system/WallClockTimer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace pondrel {
namespace {

// The current wall-clock milliseconds divided by 1000 give seconds since the Unix epoch, e.g.
// 1,700,000,000,123 ms becomes 1,700,000,000.123.
Date wallNow() { return Date::fromUnix(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0); }

TEST(WallClockTimerTest, AnInstantThatHasPassedFiresAtOnceAndOnlyOnce) {
  WallClockTimer timer;
  QSignalSpy fired(&timer, &WallClockTimer::fired);
  timer.start(wallNow() - 7200);
  EXPECT_TRUE(timer.isActive());
  ASSERT_TRUE(fired.wait(5000));
  EXPECT_FALSE(timer.isActive());
  QCoreApplication::processEvents();
  EXPECT_EQ(fired.count(), 1);
}

TEST(WallClockTimerTest, StoppingOrReArmingDropsAnExpiryNotYetDelivered) {
  WallClockTimer timer;
  QSignalSpy fired(&timer, &WallClockTimer::fired);
  timer.start(wallNow() - 1);
  // Re-arming an hour ahead comes before any event is processed, so the past instant armed just
  // before must not fire when the loop runs.
  timer.start(wallNow() + 3600);
  QCoreApplication::processEvents();
  timer.stop();
  timer.start(Date{-1e300});
  timer.stop();
  QCoreApplication::processEvents();
  EXPECT_EQ(fired.count(), 0);
  EXPECT_FALSE(timer.isActive());
}

TEST(WallClockTimerTest, ANonFiniteInstantLeavesTheTimerDisarmed) {
  WallClockTimer timer;
  timer.start(Date{std::numeric_limits<double>::quiet_NaN()});
  EXPECT_FALSE(timer.isActive());
}

TEST(WallClockSchedulerTest, DroppingTheHandleInsideItsOwnCallbackIsSafe) {
  WallClockScheduler scheduler;
  std::unique_ptr<Scheduler::Wake> wake;
  int runs = 0;
  wake = scheduler.at(wallNow() - 1, 0.2, [&] {
    ++runs;
    // The handle is destroyed while its own callback runs; the test expects exactly one run and an
    // empty handle.
    wake.reset();
  });
  for (int i = 0; i < 50 && runs == 0; ++i)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(wake, nullptr);
}

TEST(WallClockSchedulerTest, ACancelledWakeNeverRuns) {
  WallClockScheduler scheduler;
  int runs = 0;
  auto once = scheduler.at(wallNow() - 1, 0.2, [&] { ++runs; });
  auto repeating = scheduler.every(0.001, [&] { ++runs; });
  once.reset();
  repeating.reset();
  QCoreApplication::processEvents();
  // Pending deferred deletions are delivered too, so nothing posted by the dropped handles is
  // still waiting when the count is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace pondrel
