/*
 * Exercises PhoneRelay against a loopback HTTP server: the account client posts to it, one
 * in-memory vault holds both the account token and the relay key, and the fixture's enabled, idle
 * and locked fields feed the relay's enabled check and its two presence readers. Tests check that
 * forwarded alerts and resolves arrive sealed under the stored key, that nothing is sent or stored
 * while off, signed out or with a failing keyring, how the key is kept, replaced and shared, and
 * how offered alerts wait on presence. TearDown waits out sends still under way, and settle gives
 * stray sends time to reach the server before requests are counted.
 */
#include "app/deviceaccount/AccountServerClient.h"
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/relay/PhoneRelay.h"
#include "core/companion/RelaySeal.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/EventWaiting.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/SteppedVault.h"
#include "support/app/VaultCalls.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace pondrel;
using pondrel::testing::LoopbackHttpServer;

namespace {

class PhoneRelayTest : public ::testing::Test {
protected:
  // Members are built in declaration order: server, network, vault and defaults come before the
  // client and account that take them, and the relay comes last, after the fields its lambdas
  // read.
  PhoneRelayTest()
      : client(network, server.baseURL()), account(vault, defaults, client),
        relay(
            account, vault, [this] { return enabled; },
            PhoneRelay::Presence{[this] {
                                   // Each presence reader counts itself before answering, so tests
                                   // can tell whether presence was read at all and on which
                                   // thread.
                                   notePresenceRead();
                                   return idle;
                                 },
                                 [this] {
                                   notePresenceRead();
                                   return locked;
                                 }}) {
    // Every request gets 200 with one delivery, so no test sees a send refused by the server.
    server.setHandler([](const LoopbackHttpServer::Request&) -> LoopbackHttpServer::Response {
      return {200, R"({"ok":true,"delivered":1})"};
    });
  }

  // A send still waiting for its answer is let finish, so its coroutine is not left suspended
  // when the network goes away with the fixture.
  void TearDown() override {
    EXPECT_TRUE(pondrel::testing::processEventsUntil([&] { return relay.sendsInFlight() == 0; }));
  }

  void signIn() {
    // Stores the token under the account store's own names, so the account counts as signed in and
    // tok-1 is the device token the sends carry.
    pondrel::testing::saved(vault, DeviceAccountStore::service, DeviceAccountStore::tokenEntry, "tok-1");
  }

  std::optional<std::string> storedKey() {
    auto answer = pondrel::testing::loaded(vault, PhoneRelay::service, PhoneRelay::keyEntry);
    return answer.ok() ? std::optional<std::string>(answer.secret) : std::nullopt;
  }

  // Parses the body of the request the server recorded at that index; at() throws if fewer
  // requests came in.
  Json sent(std::size_t index) { return *json::parse(server.requests().at(index).body); }

  bool waitForRequests(std::size_t count) {
    // Keeps the event loop running, so the relay's network replies are handled while waiting for
    // the count.
    return pondrel::testing::processEventsUntil([&] { return server.requests().size() >= count; });
  }

  // Lets any send that was wrongly started reach the server before a test counts requests.
  void settle() {
    // Runs the event loop for 100 ms, then returns.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Fixed fields, so a seal can be opened and compared with RelayMessage::makeAlert of the same
  // value.
  static AttentionAlert question() {
    AttentionAlert alert;
    alert.id = "build-42";
    alert.source = "Claude";
    alert.kind = AttentionAlert::Kind::question;
    alert.title = "Allow the migration?";
    alert.body = "It rewrites three tables.";
    alert.createdAt = Date::fromUnix(1767225600);
    return alert;
  }

  LoopbackHttpServer server;
  QNetworkAccessManager network;
  MemorySecretVault vault;
  MemoryDefaults defaults;
  AccountServerClient client;
  DeviceAccountStore account;
  // The counters are atomics because the readers may run off the main thread; the second one grows
  // only when the caller is on the application's main thread.
  void notePresenceRead() {
    ++presenceReads;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
      ++presenceReadsOnTheMainThread;
  }

  bool enabled = true;
  double idle = 0;
  bool locked = false;
  std::atomic<int> presenceReads = 0;
  std::atomic<int> presenceReadsOnTheMainThread = 0;
  PhoneRelay relay;
};

}  // namespace

// One alert and its resolve must make exactly two requests to the push endpoint, both carrying the
// same collapse ID and sealed with the key the relay stored.
TEST_F(PhoneRelayTest, AnAlertAndItsResolveGoOutSealedWithOneCollapseID) {
  signIn();
  relay.forwardAlert(question());
  relay.forwardResolve("build-42");
  ASSERT_TRUE(waitForRequests(2));
  settle();
  ASSERT_EQ(server.requests().size(), 2u);

  // The key the relay stored on first need; the test derives the collapse ID from it again and
  // opens both seals with it.
  auto key = RelayKey::fromStored(*storedKey());
  ASSERT_TRUE(key);
  Json alert = sent(0);
  Json resolve = sent(1);
  if (alert["kind"] != "alert")
    std::swap(alert, resolve);  // the two sends may finish in either order
  EXPECT_EQ(server.requests()[0].target, "/api/push/send");
  EXPECT_EQ(alert["kind"], "alert");
  EXPECT_EQ(resolve["kind"], "resolve");
  EXPECT_EQ(alert["deviceToken"], "tok-1");
  // The collapse ID comes from the key and the alert id, so the resolve for the same id carries
  // the same one; here it is 32 characters long.
  EXPECT_EQ(alert["collapseId"], key->collapseID("build-42"));
  EXPECT_EQ(resolve["collapseId"], alert["collapseId"]);
  EXPECT_EQ(alert["collapseId"].get<std::string>().size(), 32u);

  // 100 seconds after the alert's createdAt, the time at which both seals are opened.
  const Date later = Date::fromUnix(1767225700);
  EXPECT_EQ(RelaySeal::keyID(alert["sealed"].get<std::string>()), key->id());
  EXPECT_EQ(RelaySeal::open(alert["sealed"].get<std::string>(), *key, later), RelayMessage::makeAlert(question()));
  EXPECT_EQ(RelaySeal::open(resolve["sealed"].get<std::string>(), *key, later), RelayMessage::makeResolve("build-42"));
}

// Disabled, the first forward is dropped; enabled but signed out, the alert and the resolve are
// dropped too, and no key is made in either case.
TEST_F(PhoneRelayTest, OffOrSignedOutSendsNothingAndMakesNoKey) {
  enabled = false;
  signIn();
  relay.forwardAlert(question());
  enabled = true;
  pondrel::testing::removed(vault, DeviceAccountStore::service, DeviceAccountStore::tokenEntry);
  relay.forwardAlert(question());
  relay.forwardResolve("build-42");
  settle();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(storedKey());
}

TEST_F(PhoneRelayTest, ALockedKeyringWritesNoKeyAndSendsNothing) {
  signIn();
  // With the vault failing, key(), the pairing code and resetKey all come back empty and the
  // forwarded alert is dropped.
  vault.setFailure(std::make_pair(2, std::string("locked")));
  relay.forwardAlert(question());
  EXPECT_FALSE(QCoro::waitFor(relay.key()));
  EXPECT_TRUE(QCoro::waitFor(relay.pairingQRCode()).isNull());
  EXPECT_FALSE(QCoro::waitFor(relay.resetKey()));
  settle();
  EXPECT_TRUE(server.requests().empty());
  vault.setFailure(std::nullopt);
  EXPECT_FALSE(storedKey());

  // Once the keyring answers again, the relay sets itself up.
  relay.forwardAlert(question());
  // Now the forward goes out, making and storing the key it needs first.
  ASSERT_TRUE(waitForRequests(1));
  EXPECT_TRUE(storedKey());
}

// A valid stored key is returned unchanged; a second relay over a vault holding text that is not a
// key makes a new one and writes it over the entry.
TEST_F(PhoneRelayTest, AStoredKeyIsKeptAndAnUnreadableOneReplaced) {
  RelayKey existing = RelayKey::generate();
  pondrel::testing::saved(vault, PhoneRelay::service, PhoneRelay::keyEntry, existing.stored());
  EXPECT_EQ(QCoro::waitFor(relay.key()), existing);

  MemorySecretVault damagedVault;
  pondrel::testing::saved(damagedVault, PhoneRelay::service, PhoneRelay::keyEntry, "not a key");
  PhoneRelay other(account, damagedVault, [] { return true; }, {});
  auto replaced = QCoro::waitFor(other.key());
  ASSERT_TRUE(replaced);
  EXPECT_EQ(pondrel::testing::loaded(damagedVault, PhoneRelay::service, PhoneRelay::keyEntry).secret,
            replaced->stored());
}

// A reset whose save fails leaves the old key in use and in the vault; a reset that saves switches
// to the new key, which later seals carry, as the key ID read from the sent seal shows.
TEST_F(PhoneRelayTest, ANewKeyIsUsedOnlyOnceStored) {
  signIn();
  auto first = QCoro::waitFor(relay.key());
  ASSERT_TRUE(first);

  vault.setFailure(std::make_pair(2, std::string("locked")));
  EXPECT_FALSE(QCoro::waitFor(relay.resetKey()));
  vault.setFailure(std::nullopt);
  EXPECT_EQ(QCoro::waitFor(relay.key()), first);
  EXPECT_EQ(storedKey(), first->stored());

  ASSERT_TRUE(QCoro::waitFor(relay.resetKey()));
  auto second = QCoro::waitFor(relay.key());
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(storedKey(), second->stored());
  relay.forwardResolve("build-42");
  ASSERT_TRUE(waitForRequests(1));
  EXPECT_EQ(RelaySeal::keyID(sent(0)["sealed"].get<std::string>()), second->id());
}

TEST_F(PhoneRelayTest, ANewKeyTheKeyringRefusedIsNotUsedAndOfferedAgainAtTheNextNeed) {
  // Building the relay makes no vault call.
  EXPECT_EQ(vault.calls(), 0u);
  signIn();
  // The keyring answers that there is no key, then refuses the new one: it is not used.
  vault.setFailure(std::make_pair(2, std::string("locked")), true);
  EXPECT_FALSE(QCoro::waitFor(relay.key()));
  EXPECT_TRUE(QCoro::waitFor(relay.pairingQRCode()).isNull());
  // keyringFailed reports the refused save, and it clears once a later key() stores its key.
  EXPECT_TRUE(relay.keyringFailed());
  relay.forwardAlert(question());
  settle();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(storedKey());

  vault.setFailure(std::nullopt);
  auto kept = QCoro::waitFor(relay.key());
  ASSERT_TRUE(kept);
  EXPECT_FALSE(relay.keyringFailed());
  EXPECT_EQ(storedKey(), kept->stored());
}

// SteppedVault holds each call until answerWaiting, so both key() calls are pending at once and
// the second has to be joined onto the first.
TEST_F(PhoneRelayTest, OverlappingNeedsOfTheKeyShareOneReadAndOneNewKey) {
  pondrel::testing::SteppedVault stepped;
  PhoneRelay other(account, stepped, [] { return true; }, {});
  QObject receiver;
  std::vector<std::optional<RelayKey>> keys;
  // The pairing code drawn while an alert is sealed: both ask before the keyring answers.
  for (int caller = 0; caller < 2; ++caller)
    QCoro::connect(other.key(), &receiver, [&keys](std::optional<RelayKey> key) { keys.push_back(key); });
  // The reads find no key, then the new key is saved.
  for (int step = 0; step < 2; ++step) {
    ASSERT_TRUE(pondrel::testing::processEventsUntil([&] { return stepped.waiting() > 0; }));
    stepped.answerWaiting();
  }
  ASSERT_TRUE(pondrel::testing::processEventsUntil([&] { return keys.size() == 2; }));
  ASSERT_TRUE(keys[0]);
  EXPECT_EQ(keys[1], keys[0]);
  // One load and one save show the two callers shared a single read and a single new key.
  EXPECT_EQ(stepped.loads(), 1u);
  EXPECT_EQ(stepped.saves(), 1u);
  EXPECT_EQ(stepped.memory().stored(std::string(PhoneRelay::service), std::string(PhoneRelay::keyEntry)),
            keys[0]->stored());
}

TEST_F(PhoneRelayTest, AnOfferedAlertGoesOutByIdleTimeAndLockReadAwayFromTheMainThread) {
  struct Case {
    const char* what;
    AttentionAlert::Kind kind;
    bool wantsTakeover;
    double idle;
    bool locked;
    bool sent;
    /// Whether the presence has to be read at all.
    bool reads;
  };
  // At the computer presence is read and nothing is sent; idle at 120 or locked sends; a takeover
  // question sends without reading; a finished notice is neither read nor sent, even idle at 600
  // and locked.
  const Case cases[] = {
      {"at the computer", AttentionAlert::Kind::question, false, 0, false, false, true},
      {"away", AttentionAlert::Kind::question, false, 120, false, true, true},
      {"locked", AttentionAlert::Kind::question, false, 0, true, true, true},
      {"a takeover always", AttentionAlert::Kind::question, true, 0, false, true, false},
      {"a finished notice never", AttentionAlert::Kind::done, false, 600, true, false, false},
  };
  signIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttentionAlert alert = question();
    alert.kind = c.kind;
    alert.wantsTakeover = c.wantsTakeover;
    idle = c.idle;
    locked = c.locked;
    const int readsBefore = presenceReads;
    const std::size_t requestsBefore = server.requests().size();

    relay.offerAlert(alert);
    // Waits until no offer is left waiting on a presence reading.
    ASSERT_TRUE(pondrel::testing::processEventsUntil([&] { return relay.alertsAwaitingPresence() == 0; }));
    // A send, once decided, is under way before the reading's answer is done.
    EXPECT_EQ(relay.sendsInFlight() > 0 || server.requests().size() > requestsBefore, c.sent);
    EXPECT_EQ(presenceReads > readsBefore, c.reads);
    // Lets each case's send finish, so the next case starts its counts from a quiet relay.
    ASSERT_TRUE(pondrel::testing::processEventsUntil([&] { return relay.sendsInFlight() == 0; }));
  }
  // Across every case, no presence reader ran on the main thread.
  EXPECT_EQ(presenceReadsOnTheMainThread, 0);

  // While relaying is off nothing is read or sent.
  enabled = false;
  idle = 600;
  const int readsBefore = presenceReads;
  AttentionAlert alert = question();
  alert.wantsTakeover = false;
  relay.offerAlert(alert);
  // Checked at once, with no event processing: a disabled relay turns the offer away before any
  // reading starts.
  EXPECT_EQ(relay.alertsAwaitingPresence(), 0u);
  EXPECT_EQ(presenceReads, readsBefore);
  EXPECT_EQ(relay.sendsInFlight(), 0);
}

// The code must be square, a whole multiple of defaultScale, white at its corner and black at
// pixel 32,32, and read back as the key's pairing link.
TEST_F(PhoneRelayTest, TheQRCodeReadsAsThePairingLink) {
  QImage code = QCoro::waitFor(relay.pairingQRCode());
  ASSERT_FALSE(code.isNull());
  EXPECT_EQ(code.width(), code.height());
  EXPECT_EQ(code.width() % PhoneRelay::defaultScale, 0);
  EXPECT_EQ(code.pixel(0, 0), qRgb(255, 255, 255));    // the quiet zone
  EXPECT_EQ(code.pixel(4 * 8, 4 * 8), qRgb(0, 0, 0));  // a finder pattern's corner

  QTemporaryDir dir;
  QString path = dir.filePath("pairing.png");
  ASSERT_TRUE(code.save(path));
  QProcess zbar;
  // zbarimg decodes the saved PNG; the test is skipped when it cannot be started.
  zbar.start("zbarimg", {"--raw", "-q", path});
  if (!zbar.waitForStarted())
    GTEST_SKIP() << "zbarimg is not installed";
  ASSERT_TRUE(zbar.waitForFinished(30'000));
  std::string read = zbar.readAllStandardOutput().toStdString();
  // Strips the line endings zbarimg prints after the decoded text.
  while (!read.empty() && (read.back() == '\n' || read.back() == '\r'))
    read.pop_back();
  EXPECT_EQ(read, QCoro::waitFor(relay.key())->pairingLink());
}
