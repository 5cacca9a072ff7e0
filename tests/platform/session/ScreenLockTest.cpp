/*
 * Checks how ScreenLock decides whether the session is locked, serving fake logind-session and
 * screen-saver D-Bus objects on a private bus. When the logind object is served, its LockedHint
 * decides, even against an active screen saver. Otherwise the screen saver's GetActive answer
 * decides. With neither served, or with no bus at all, the session counts as unlocked.
 */
#include "platform/session/ScreenLock.h"

#include "support/app/PrivateBus.h"

#include <QObject>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Exposes only the LockedHint property of the logind session interface, fixed at construction.
class FakeLogindSession : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
  Q_PROPERTY(bool LockedHint READ lockedHint)
public:
  explicit FakeLogindSession(bool locked) : locked_(locked) {}
  bool lockedHint() const { return locked_; }

private:
  bool locked_;
};

// Answers GetActive with the state fixed at construction; the slot's name is the D-Bus method
// name.
class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
  explicit FakeScreenSaver(bool active) : active_(active) {}

public Q_SLOTS:
  bool GetActive() { return active_; }

private:
  bool active_;
};

// An absent optional means that fake is not served at all; locked is the answer expected.
struct BusCase {
  std::optional<bool> logind;
  std::optional<bool> screenSaver;
  bool locked;
};

TEST(ScreenLockTest, AsksLogindThenTheScreenSaver) {
  const BusCase setups[] = {
      {true, std::nullopt, true},          {false, true, false},
      {std::nullopt, true, true},          {std::nullopt, false, false},
      {std::nullopt, std::nullopt, false},
  };
  for (const BusCase& setup : setups) {
    testing::PrivateBus bus;
    if (!bus.isRunning())
      GTEST_SKIP() << "dbus-daemon is not available";
    if (setup.logind) {
      ASSERT_TRUE(bus.serve(std::make_unique<FakeLogindSession>(*setup.logind), "org.freedesktop.login1",
                            "/org/freedesktop/login1/session/auto"));
    }
    if (setup.screenSaver) {
      ASSERT_TRUE(bus.serve(std::make_unique<FakeScreenSaver>(*setup.screenSaver), "org.freedesktop.ScreenSaver",
                            "/org/freedesktop/ScreenSaver"));
    }
    // Both connections come from the one private bus, so whichever query goes over either, the
    // fakes above answer it.
    ScreenLock lock(bus.connect(), bus.connect());
    EXPECT_EQ(lock.isLocked(), setup.locked) << setup.logind.value_or(-1) << " " << setup.screenSaver.value_or(-1);
  }
}

TEST(ScreenLockTest, NoBusMeansNotLocked) {
  // A connection name that was never opened gives a disconnected connection, so neither query can
  // be sent.
  ScreenLock lock(QDBusConnection(QStringLiteral("none")), QDBusConnection(QStringLiteral("none")));
  EXPECT_FALSE(lock.isLocked());
}

}  // namespace
}  // namespace pondrel

#include "ScreenLockTest.moc"
