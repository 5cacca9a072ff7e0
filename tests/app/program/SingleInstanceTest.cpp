/*
 * Runs SingleInstance against a private dbus-daemon, with each instance on a separate connection
 * to the same bus. The first instance to claim owns the service name, and it receives what later
 * starts send through its onOpen, onActivate and onQuit callbacks. The fixture skips every test
 * when the daemon cannot be started.
 */
#include "app/program/SingleInstance.h"

#include "support/app/PrivateBus.h"

#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!bus.isRunning())
      GTEST_SKIP() << "dbus-daemon could not be started";
  }

  testing::PrivateBus bus;
};

TEST_F(SingleInstanceTest, TheFirstOwnsTheNameAndALaterOneHandsItsLinksOver) {
  SingleInstance first(bus.connect());
  QStringList opened;
  int activations = 0;
  // Handed links reach onOpen in the order they were given, and a non-empty list does not count as
  // an activation.
  first.onOpen = [&](const QStringList& links) { opened += links; };
  first.onActivate = [&] { ++activations; };
  ASSERT_EQ(first.claim(), SingleInstance::Claim::owned);

  SingleInstance second(bus.connect());
  ASSERT_EQ(second.claim(), SingleInstance::Claim::runningElsewhere);
  QStringList links{QStringLiteral("pondrel://timer?minutes=5"), QStringLiteral("pondrel://open")};
  EXPECT_TRUE(second.handOver(links));
  EXPECT_EQ(opened, links);
  EXPECT_EQ(activations, 0);

  // A plain second launch is a reopen.
  EXPECT_TRUE(second.handOver({}));
  // The empty hand-over reached onActivate and left the opened links as they were.
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(opened, links);
}

TEST_F(SingleInstanceTest, QuitIsTheOneAction) {
  SingleInstance first(bus.connect());
  int quits = 0;
  first.onQuit = [&] { ++quits; };
  ASSERT_EQ(first.claim(), SingleInstance::Claim::owned);

  QDBusConnection caller = bus.connect();
  auto call = [&](const QString& action) {
    QDBusMessage message = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                          SingleInstance::kInterface, QStringLiteral("ActivateAction"));
    message << action << QVariantList() << QVariantMap();
    // ActivateAction takes an action name, a parameter list and a map. BlockWithGui keeps the
    // event loop running while waiting, so the owner, on this same thread, can answer.
    return caller.call(message, QDBus::BlockWithGui).type();
  };
  // Any action other than quit still gets a reply but leaves onQuit uncalled.
  EXPECT_EQ(call(QStringLiteral("open-settings")), QDBusMessage::ReplyMessage);
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(call(QStringLiteral("quit")), QDBusMessage::ReplyMessage);
  EXPECT_EQ(quits, 1);
}

TEST_F(SingleInstanceTest, TheNameIsFreeAgainWhenTheInstanceGoes) {
  QDBusConnection watcher = bus.connect();
  {
    SingleInstance first(bus.connect());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::owned);
    EXPECT_TRUE(watcher.interface()->isServiceRegistered(SingleInstance::kServiceName).value());
  }
  // Destroying the instance at the end of the scope released the name, so a new instance can own
  // it.
  EXPECT_FALSE(watcher.interface()->isServiceRegistered(SingleInstance::kServiceName).value());
  SingleInstance next(bus.connect());
  EXPECT_EQ(next.claim(), SingleInstance::Claim::owned);
}

TEST_F(SingleInstanceTest, WithoutABusItRunsAlone) {
  // A connection under a name that was never opened is not connected, so claim reports noBus.
  SingleInstance alone(QDBusConnection(QStringLiteral("pondrel-no-such-connection")));
  EXPECT_EQ(alone.claim(), SingleInstance::Claim::noBus);
}

TEST_F(SingleInstanceTest, HandingOverToNobodyFails) {
  SingleInstance orphan(bus.connect());
  // The orphan never claimed and nobody owns the name, so there is no one to take the links.
  EXPECT_FALSE(orphan.handOver({QStringLiteral("pondrel://open")}));
}

}  // namespace
}  // namespace pondrel
