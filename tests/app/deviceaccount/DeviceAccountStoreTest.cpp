/*
 * Tests how DeviceAccountStore keeps a device ID and a device token in a secret vault under one
 * service name, and the sign-in email in defaults, while it talks to an account server through
 * AccountServerClient. The fixture builds the client against a loopback HTTP server, and every
 * store it makes shares the same in-memory vault and defaults. The tests check when the ID is
 * created and when it is kept, how sign-in, sends and sign-out fill and empty each store, and how
 * a refusing keyring is handled. They also check that overlapping token reads share one vault
 * call.
 */
#include "app/deviceaccount/AccountServerClient.h"
#include "app/deviceaccount/DeviceAccountStore.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/EventWaiting.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/VaultCalls.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <cctype>

using namespace pondrel;
using pondrel::testing::LoopbackHttpServer;

namespace {

// The vault service under which the tests read back and plant the store's entries.
constexpr auto kService = DeviceAccountStore::service;

class DeviceAccountStoreTest : public ::testing::Test {
protected:
  // The client is built from server and network, which are declared above it and so already exist
  // when it is initialised.
  DeviceAccountStoreTest() : client(network, server.baseURL()) {}

  // Each store made here shares the fixture's vault, defaults and client, so a new store sees
  // whatever an earlier one saved; every onChange from any of them adds to the same counter.
  std::unique_ptr<DeviceAccountStore> makeStore() {
    auto store = std::make_unique<DeviceAccountStore>(vault, defaults, client);
    store->onChange = [this] { ++changes; };
    return store;
  }

  // Blocks on the deviceID coroutine; the locked-keyring test shows it yields nullopt when no ID
  // can be had.
  static std::optional<std::string> idOf(DeviceAccountStore& store) { return QCoro::waitFor(store.deviceID()); }

  // Reads the vault directly, bypassing the store; any non-ok answer becomes nullopt, so an absent
  // entry and a failing vault look alike here.
  std::optional<std::string> entry(std::string_view name) {
    auto answer = pondrel::testing::loaded(vault, kService, name);
    return answer.ok() ? std::optional<std::string>(answer.secret) : std::nullopt;
  }

  LoopbackHttpServer server;
  QNetworkAccessManager network;
  AccountServerClient client;
  MemorySecretVault vault;
  MemoryDefaults defaults;
  // Counts onChange calls from every store made by makeStore, across a whole test.
  int changes = 0;
};

// Accepts only the 36-character 8-4-4-4-12 layout with uppercase hex digits, so a lowercase UUID
// fails; for example "0123ABCD-0000-4000-8000-00000000000F" passes.
bool isUpperUUID(const std::string& text) {
  if (text.size() != 36)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The dash positions 8, 13, 18 and 23 follow from the group lengths 8, 4, 4 and 4 plus the
    // dashes before them.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast to unsigned char keeps std::isdigit defined for bytes above 127.
    if (dash ? text[i] != '-'
             : !(std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] >= 'A' && text[i] <= 'F')))
      return false;
  }
  return true;
}

}  // namespace

// Sequence: construction leaves the vault untouched and the state unknown; the first ask makes and
// saves an ID; later asks, on this store or a fresh one, return it; an empty stored ID is
// replaced.
TEST_F(DeviceAccountStoreTest, MakesTheDeviceIDAtFirstNeedOnlyWhenTheKeyringHasNone) {
  auto store = makeStore();
  // Making the store asks the keyring nothing: start-up never waits on it.
  EXPECT_EQ(vault.calls(), 0u);
  EXPECT_EQ(store->state(), DeviceAccountStore::State::unknown);
  auto id = idOf(*store);
  ASSERT_TRUE(id);
  EXPECT_TRUE(isUpperUUID(*id)) << *id;
  EXPECT_EQ(entry("deviceID"), id);
  // A second ask on the same store and a fresh store reading the vault must both agree with the
  // saved ID.
  EXPECT_EQ(idOf(*store), id);
  EXPECT_EQ(idOf(*makeStore()), id);

  // An empty value under deviceID counts as no ID, so a fresh store makes a new one.
  pondrel::testing::saved(vault, kService, "deviceID", "");
  auto replaced = idOf(*makeStore());
  ASSERT_TRUE(replaced);
  EXPECT_NE(replaced, id);
  EXPECT_TRUE(isUpperUUID(*replaced));
}

// A keyring that refuses the read must not be mistaken for an empty one, or the kept ID would be
// overwritten.
TEST_F(DeviceAccountStoreTest, ALockedKeyringGetsNoNewDeviceID) {
  pondrel::testing::saved(vault, kService, "deviceID", "KEPT-ID");
  // The pair is handed to the vault as its failure, and every call fails until it is cleared.
  vault.setFailure(std::make_pair(2, std::string("locked")));
  auto store = makeStore();
  EXPECT_FALSE(idOf(*store));
  auto result = QCoro::waitFor(store->signIn("ann@example.com", "123456"));
  ASSERT_FALSE(result);
  // Sign-in needs the device ID, so it fails with the keyring error before any request reaches the
  // server.
  EXPECT_EQ(result.error(), AccountServerError::keyring);
  EXPECT_TRUE(server.requests().empty());

  // Once the vault answers again the same store finds the kept ID, so the earlier failure was not
  // remembered.
  vault.setFailure(std::nullopt);
  EXPECT_EQ(idOf(*store), "KEPT-ID");
}

// Sign-in saves the token and the email exactly as typed, casing included, then sends carry that
// token, and sign-out clears both but leaves the device ID.
TEST_F(DeviceAccountStoreTest, SignsInAndOut) {
  auto store = makeStore();
  server.enqueue({200, R"({"ok":true,"deviceToken":"tok-1"})"});
  EXPECT_TRUE(QCoro::waitFor(store->signIn("Ann@Example.com", "123456")));
  EXPECT_EQ(entry("deviceToken"), "tok-1");
  EXPECT_EQ(defaults.text(DeviceAccountStore::emailKey), "Ann@Example.com");
  EXPECT_TRUE(store->isSignedIn());
  EXPECT_EQ(changes, 1);
  auto body = json::parse(server.requests().at(0).body);
  // The sign-in body carries the same device ID the store reports.
  EXPECT_EQ((*body)["deviceId"], *idOf(*store));
  EXPECT_EQ((*body)["platform"], "mac");

  server.enqueue({200, R"({"ok":true,"delivered":1})"});
  // The send answers with the server's delivered count.
  EXPECT_EQ(QCoro::waitFor(store->sendToPhones("1.a.b", "alert", std::nullopt)).value(), 1);
  EXPECT_EQ((*json::parse(server.requests().at(1).body))["deviceToken"], "tok-1");

  server.enqueue({200, R"({"ok":true})"});
  QCoro::waitFor(store->signOut());
  EXPECT_EQ(server.requests().at(2).target, "/api/account/sign-out");
  EXPECT_FALSE(entry("deviceToken"));
  EXPECT_FALSE(defaults.text(DeviceAccountStore::emailKey));
  EXPECT_TRUE(entry("deviceID"));
  EXPECT_EQ(changes, 2);

  // Signed out, a send reports zero and, as the request count below shows, reaches no server.
  EXPECT_EQ(QCoro::waitFor(store->sendToPhones("1.a.b", "alert", std::nullopt)).value(), 0);
  // A second sign-out sends nothing, yet onChange still fires, raising the count to 3.
  QCoro::waitFor(store->signOut());
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(changes, 3);
}

// An ok answer with no token or an empty token is reported as a network error, a 400 with bad_code
// maps to badCode, and none of the three stores anything or fires onChange.
TEST_F(DeviceAccountStoreTest, AnAnswerWithoutATokenStoresNothing) {
  auto store = makeStore();
  for (const char* answer : {R"({"ok":true})", R"({"ok":true,"deviceToken":""})"}) {
    server.enqueue({200, answer});
    auto result = QCoro::waitFor(store->signIn("ann@example.com", "123456"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), AccountServerError::network);
  }
  server.enqueue({400, R"({"ok":false,"error":"bad_code"})"});
  EXPECT_EQ(QCoro::waitFor(store->signIn("ann@example.com", "000000")).error(), AccountServerError::badCode);
  EXPECT_FALSE(entry("deviceToken"));
  EXPECT_FALSE(defaults.text(DeviceAccountStore::emailKey));
  EXPECT_EQ(changes, 0);
}

// The keyring refuses writes, so sign-in succeeds with the token held only in memory; each later
// send uses it and tries the save again until the vault accepts it.
TEST_F(DeviceAccountStoreTest, ATokenTheKeyringCannotKeepIsUsedAndOfferedAgainAtTheNextSend) {
  auto store = makeStore();
  ASSERT_TRUE(idOf(*store));
  // The pair is the failure the vault reports; the true flag leaves the device ID read above
  // untouched.
  vault.setFailure(std::make_pair(5, std::string("locked")), true);
  server.enqueue({200, R"({"ok":true,"deviceToken":"tok-9"})"});
  EXPECT_TRUE(QCoro::waitFor(store->signIn("ann@example.com", "123456")));
  EXPECT_TRUE(store->isSignedIn());
  EXPECT_TRUE(store->isTokenUnsaved());
  EXPECT_FALSE(entry("deviceToken"));
  EXPECT_EQ(changes, 1);

  // Still refused: the send goes out with the token kept in memory.
  server.enqueue({200, R"({"ok":true,"delivered":1})"});
  EXPECT_EQ(QCoro::waitFor(store->sendToPhones("1.a.b", "alert", std::nullopt)).value(), 1);
  EXPECT_EQ((*json::parse(server.requests().back().body))["deviceToken"], "tok-9");
  EXPECT_TRUE(store->isTokenUnsaved());

  // With the vault working again, the next send saves the held token, and the email is in defaults
  // afterwards.
  vault.setFailure(std::nullopt);
  server.enqueue({200, R"({"ok":true,"delivered":1})"});
  QCoro::waitFor(store->sendToPhones("1.a.b", "alert", std::nullopt));
  EXPECT_FALSE(store->isTokenUnsaved());
  EXPECT_EQ(entry("deviceToken"), "tok-9");
  EXPECT_EQ(defaults.text(DeviceAccountStore::emailKey), "ann@example.com");
}

// The client aims at port 1 on the loopback address, where the sign-out request fails, yet the
// store must still drop the token and email and notify once.
TEST_F(DeviceAccountStoreTest, SignOutWhileOfflineStillForgetsTheSignIn) {
  AccountServerClient nowhere(network, "http://127.0.0.1:1");
  pondrel::testing::saved(vault, kService, "deviceToken", "tok-1");
  defaults.setText(DeviceAccountStore::emailKey, "ann@example.com");
  DeviceAccountStore store(vault, defaults, nowhere);
  store.onChange = [this] { ++changes; };
  QCoro::waitFor(store.signOut());
  EXPECT_FALSE(entry("deviceToken"));
  EXPECT_FALSE(defaults.text(DeviceAccountStore::emailKey));
  EXPECT_EQ(changes, 1);
}

// Three overlapping deviceToken asks must cause one vault call, and all three get the same answer,
// whether a token is stored, none is stored or the vault is locked.
TEST_F(DeviceAccountStoreTest, OverlappingAsksForTheTokenShareOneRead) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    bool locked;
    SecretVault::Status status;
  };
  const Case cases[] = {
      {"signed in", "tok-1", false, SecretVault::Status::ok},
      {"signed out", std::nullopt, false, SecretVault::Status::notFound},
      {"locked", "tok-1", true, SecretVault::Status::failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clear the failure first so that removing and saving the token take effect before the case's
    // lock is set.
    vault.setFailure(std::nullopt);
    pondrel::testing::removed(vault, kService, "deviceToken");
    if (c.stored)
      pondrel::testing::saved(vault, kService, "deviceToken", *c.stored);
    if (c.locked)
      vault.setFailure(std::make_pair(2, std::string("locked")));
    auto store = makeStore();
    // Counted after makeStore, so only calls caused by the three asks are compared below.
    const std::size_t callsBefore = vault.calls();
    // While held, vault reads stay pending, so the three asks overlap; one waiting read proves
    // they share it.
    vault.setHeld(true);
    // The phone section opening: its making, its showing and the sign-in model each ask.
    std::vector<SecretVault::Answer> answers;
    for (int caller = 0; caller < 3; ++caller)
      QCoro::connect(store->deviceToken(), store.get(),
                     [&answers](SecretVault::Answer answer) { answers.push_back(answer); });
    EXPECT_EQ(vault.waiting(), 1u);
    vault.setHeld(false);
    // The answers arrive through the event loop, so it runs until all three callbacks have fired.
    ASSERT_TRUE(pondrel::testing::processEventsUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(vault.calls(), callsBefore + 1);
    for (const SecretVault::Answer& answer : answers) {
      EXPECT_EQ(answer.status, c.status);
      // The secret is empty both when the read fails and when nothing is stored.
      EXPECT_EQ(answer.secret, c.locked || !c.stored ? "" : *c.stored);
    }
  }
}
