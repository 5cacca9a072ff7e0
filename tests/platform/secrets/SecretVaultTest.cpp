/*
 * Checks SecretVault implementations against shared expectations: the in-memory vault always, and
 * the libsecret vault with a session keyring, with no reachable bus, with its default collection
 * locked, and under whichever keyring kind the test command sets up. The shared helpers save, load
 * and remove through the pondrel::testing wrappers, whose answers carry a status, a reason, a code
 * and the secret. Each test asks for fresh account names, so items left in a real keyring never
 * collide.
 */
#include "platform/secrets/LibsecretVault.h"
#include "platform/secrets/MemorySecretVault.h"
#include "support/app/Session.h"
#include "support/app/VaultCalls.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>

using namespace pondrel;

namespace {

// Names no earlier run can have left behind, so tests against a real keyring never meet
// each other's items.
std::string uniqueAccount() { return "test:" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

constexpr std::string_view kService = "com.pondrel.test";

// The behaviour every vault shares.
void expectRoundTrip(SecretVault& vault) {
  std::string account = uniqueAccount();
  // A fresh account has no item, so the first load must be notFound rather than failed.
  EXPECT_EQ(pondrel::testing::loaded(vault, kService, account).status, SecretVault::Status::notFound);

  // Raw string: the secret holds é as UTF-8 and the escape as six typed characters, and must come
  // back byte for byte.
  ASSERT_TRUE(pondrel::testing::saved(vault, kService, account, R"({"accessToken":"é \u00ff"})").ok());
  auto loaded = pondrel::testing::loaded(vault, kService, account);
  ASSERT_TRUE(loaded.ok()) << loaded.reason;
  EXPECT_EQ(loaded.secret, R"({"accessToken":"é \u00ff"})");

  // A second save to the same service and account replaces the secret.
  ASSERT_TRUE(pondrel::testing::saved(vault, kService, account, "second").ok());
  EXPECT_EQ(pondrel::testing::loaded(vault, kService, account).secret, "second");

  EXPECT_EQ(pondrel::testing::removed(vault, kService, account).status, SecretVault::Status::ok);
  EXPECT_EQ(pondrel::testing::loaded(vault, kService, account).status, SecretVault::Status::notFound);
  // Removing an absent item reports notFound, not ok.
  EXPECT_EQ(pondrel::testing::removed(vault, kService, account).status, SecretVault::Status::notFound);
}

void expectItemsAreNamedByServiceAndAccount(SecretVault& vault) {
  std::string account = uniqueAccount();
  std::string other = uniqueAccount();
  ASSERT_TRUE(pondrel::testing::saved(vault, kService, account, "one").ok());
  // The same account under another service is a separate item.
  ASSERT_TRUE(pondrel::testing::saved(vault, "com.pondrel.test.other", account, "two").ok());
  ASSERT_TRUE(pondrel::testing::saved(vault, kService, other, "three").ok());

  EXPECT_EQ(pondrel::testing::loaded(vault, kService, account).secret, "one");
  EXPECT_EQ(pondrel::testing::loaded(vault, "com.pondrel.test.other", account).secret, "two");
  EXPECT_EQ(pondrel::testing::loaded(vault, kService, other).secret, "three");

  // Removing one item leaves the item with the same account under the other service.
  pondrel::testing::removed(vault, kService, account);
  EXPECT_EQ(pondrel::testing::loaded(vault, "com.pondrel.test.other", account).secret, "two");
  pondrel::testing::removed(vault, "com.pondrel.test.other", account);
  // Cleans up the remaining items, which would persist in a real keyring.
  pondrel::testing::removed(vault, kService, other);
}

}  // namespace

TEST(MemorySecretVault, KeepsSecretsByServiceAndAccount) {
  MemorySecretVault vault;
  expectRoundTrip(vault);
  expectItemsAreNamedByServiceAndAccount(vault);
}

TEST(MemorySecretVault, CanFailLikeALockedKeyring) {
  MemorySecretVault vault;
  pondrel::testing::saved(vault, kService, "a", "secret");
  // Code 7 and its reason are what the next load reports; the stored secret is withheld.
  vault.setFailure(std::pair{7, std::string("locked")});
  auto answer = pondrel::testing::loaded(vault, kService, "a");
  EXPECT_EQ(answer.status, SecretVault::Status::failed);
  EXPECT_EQ(answer.code, 7);
  EXPECT_TRUE(answer.secret.empty());
  // Saves fail as well while the failure is set.
  EXPECT_EQ(pondrel::testing::saved(vault, kService, "a", "x").status, SecretVault::Status::failed);
}

TEST(LibsecretVaultInSession, KeepsSecretsByServiceAndAccount) {
  PONDREL_REQUIRE_SESSION();
  LibsecretVault vault;
  expectRoundTrip(vault);
  expectItemsAreNamedByServiceAndAccount(vault);
}

TEST(LibsecretVault, WithoutASessionBusEveryCallFails) {
  // The bus address is read when the process first connects, so this only works in a process
  // that has not talked to a bus yet: CTest runs each test in its own.
  if (std::getenv("PONDREL_IN_SESSION"))
    GTEST_SKIP() << "the test session has a bus";
  // The last argument 1 overwrites any inherited address; the path does not exist, so connecting
  // fails.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pondrel-test-bus", 1);
  LibsecretVault vault;
  std::string account = uniqueAccount();
  auto loaded = pondrel::testing::loaded(vault, kService, account);
  EXPECT_EQ(loaded.status, SecretVault::Status::failed);
  // A failure carries a reason text.
  EXPECT_FALSE(loaded.reason.empty());
  EXPECT_EQ(pondrel::testing::saved(vault, kService, account, "x").status, SecretVault::Status::failed);
  EXPECT_EQ(pondrel::testing::removed(vault, kService, account).status, SecretVault::Status::failed);
}

// Locks the keyring for the rest of the session, so CTest runs it in a session of its own.
TEST(LibsecretVaultInSessionLocked, ALockedKeyringIsAFailureNotAnEmptyOne) {
  PONDREL_REQUIRE_SESSION();
  LibsecretVault vault;
  std::string account = uniqueAccount();
  ASSERT_TRUE(pondrel::testing::saved(vault, kService, account, "secret").ok());

  auto bus = QDBusConnection::sessionBus();
  // Asks the Secret Service for the object path of the collection behind the default alias.
  auto alias = bus.call(QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                       "org.freedesktop.Secret.Service", "ReadAlias")
                        << QString("default"));
  ASSERT_EQ(alias.type(), QDBusMessage::ReplyMessage) << alias.errorMessage().toStdString();
  auto collection = alias.arguments().at(0).value<QDBusObjectPath>();
  auto lock = QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                             "org.freedesktop.Secret.Service", "Lock");
  // Lock takes a list of object paths; only the default collection is locked.
  lock << QVariant::fromValue(QList<QDBusObjectPath>{collection});
  auto locked = bus.call(lock);
  ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();

  auto answer = pondrel::testing::loaded(vault, kService, account);
  // The item exists but its collection is locked, so the load must fail rather than report
  // notFound.
  EXPECT_EQ(answer.status, SecretVault::Status::failed);
  EXPECT_TRUE(answer.secret.empty());
}

// Runs in every keyring the test command offers (PONDREL_SESSION_KEYRING): each call ends
// within its limit, and only a keyring that answered says "no such secret".
TEST(KeyringVaultInSession, EveryCallEndsAndOnlyAnAnswerIsNotFound) {
  PONDREL_REQUIRE_SESSION();
  // Unset means the unlocked keyring.
  const QString keyring = qEnvironmentVariable("PONDREL_SESSION_KEYRING", QStringLiteral("unlocked"));
  struct Expected {
    SecretVault::Status load;
    SecretVault::Status save;
  };
  const std::map<QString, Expected> table = {
      {"unlocked", {SecretVault::Status::notFound, SecretVault::Status::ok}},
      // Lookups never prompt; the save raises a prompt nobody answers and runs out of time.
      {"prompting", {SecretVault::Status::notFound, SecretVault::Status::failed}},
      {"none", {SecretVault::Status::failed, SecretVault::Status::failed}},
  };
  ASSERT_TRUE(table.contains(keyring));
  // Short limits, so a call waiting on a prompt nobody answers ends within the test.
  LibsecretVault vault(LibsecretVault::Limits{std::chrono::seconds(5), std::chrono::seconds(3)});
  ASSERT_TRUE(LibsecretVault::runsOnGlibLoop());
  std::string account = uniqueAccount();
  EXPECT_EQ(pondrel::testing::loaded(vault, kService, account).status, table.at(keyring).load);
  auto saved = pondrel::testing::saved(vault, kService, account, "secret");
  EXPECT_EQ(saved.status, table.at(keyring).save) << saved.reason;
  // Only a successful save leaves an item to remove.
  if (saved.ok())
    pondrel::testing::removed(vault, kService, account);
}
