/*
 * Exercises SlackStatusService end to end over a real network stack: NetworkSlackHTTP talks to a
 * LoopbackHttpServer that plays Slack's API, the keyring is KeychainSlackStore over an in-memory
 * vault, and StandInBrowser with SlackBrowserSignIn plays the browser round trip. Each test queues
 * server answers with enqueue or installs a handler, seeds the vault and defaults, then calls
 * service methods and checks the recorded requests, the stored connection, the defaults keys and
 * the log lines. service() makes the shared service lazily and waits for its keyring read, while
 * makeService gives unread instances for tests about read order and restarts. The clock always
 * returns the fixed value now, so expiry arithmetic is exact.
 */
#include "app/slack/KeychainSlackStore.h"
#include "app/slack/NetworkSlackHTTP.h"
#include "app/slack/SlackBrowserSignIn.h"
#include "app/slack/SlackStatusService.h"
#include "platform/desktop/BrowserOpener.h"
#include "platform/network/PKCE.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/EventWaiting.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/VaultCalls.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::LoopbackHttpServer;
using pondrel::testing::processEventsUntil;

namespace {

// A successful token exchange: the token sits under authed_user and the workspace name under team,
// which tests expect to become a connection with no refresh token and no expiry.
constexpr const char* kTokenAnswer =
    R"({"ok":true,"authed_user":{"access_token":"xoxp-signed-in"},"team":{"name":"Acme"}})";

// Stands in for the browser and Slack's sign-in page: answers the sign-in address with a
// callback link, which comes back later through the desktop, as a real one does.
class StandInBrowser final : public BrowserOpener {
public:
  // Must be set before open runs, since the queued callback dereferences it; the fixture's
  // constructor sets it.
  SlackBrowserSignIn* signIn = nullptr;
  // When false, open still records the address but returns false without sending any callback.
  bool opens = true;
  /// The callback's query for the state the address carried; none sends nothing back.
  std::function<std::optional<std::string>(const std::string& state)> answer = [](const std::string& state) {
    return "code=the-code&state=" + Url::percentEncode(state);
  };
  // Every address passed to open, parsed, including opens that failed; tests read code_challenge
  // from it.
  std::vector<Url> opened;

  // The address must carry a state, because its value is dereferenced unconditionally. The
  // callback is offered on a zero-delay timer, so it reaches signIn only after open has returned
  // and the event loop runs, once sign-in is already waiting; taken records whether offer accepted
  // it.
  bool open(const std::string& url) override {
    opened.push_back(*Url::parse(url));
    if (!opens)
      return false;
    if (auto query = answer(*opened.back().queryValue("state"))) {
      Url callback = *Url::parse("pondrel://slack-auth?" + *query);
      QTimer::singleShot(0, signIn, [this, callback] { taken = signIn->offer(callback); });
    }
    return true;
  }
  bool taken = false;
};

class SlackStatusServiceTest : public ::testing::Test {
protected:
  // browser is declared before signIn, so signIn{browser} receives a constructed opener; this
  // links the opener back to it.
  SlackStatusServiceTest() { browser.signIn = &signIn; }

  // config.base points every API call at the loopback server. Sign-in goes through signIn.run, log
  // lines are collected in log, and the clock reads now through this, so a later change to now is
  // seen by existing services.
  std::unique_ptr<SlackStatusService> makeService() {
    SlackConfig config;
    config.base = slack.baseURL();
    return std::make_unique<SlackStatusService>(
        defaults, store, http, config, [this](Url address) { return signIn.run(std::move(address)); },
        [this](const std::string& line) { log.push_back(line); }, [this] { return now; });
  }

  /// The service, once it has read the keyring as the settings section or a join would.
  SlackStatusService& service() {
    // The first call makes the service and blocks until loadNow finishes, so tests using service()
    // start from a keyring already read; later calls return the same instance.
    if (!service_) {
      service_ = makeService();
      wait(service_->loadNow());
    }
    return *service_;
  }

  // Writes through the same store and vault the service reads, so seeding must happen before
  // service() or makeService reads it.
  void storeConnection(const SlackConnection& connection) { ASSERT_TRUE(QCoro::waitFor(store.save(connection))); }

  // A failed read also yields nullopt here, so callers cannot tell it from an empty keyring.
  std::optional<SlackConnection> storedConnection() {
    auto loaded = QCoro::waitFor(store.load());
    return loaded ? loaded.value() : std::nullopt;
  }

  void wait(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

  // Targets of every request the server received, in arrival order.
  std::vector<std::string> paths() const {
    std::vector<std::string> result;
    for (const auto& request : slack.requests())
      result.push_back(request.target);
    return result;
  }

  // Members are destroyed in reverse order, so service_, declared last, goes first while
  // everything it refers to still exists; network precedes http and vault precedes store for the
  // same reason.
  LoopbackHttpServer slack;
  QNetworkAccessManager network;
  NetworkSlackHTTP http{network};
  MemorySecretVault vault;
  KeychainSlackStore store{vault};
  MemoryDefaults defaults;
  StandInBrowser browser;
  SlackBrowserSignIn signIn{browser};
  std::vector<std::string> log;
  Date now = Date::fromUnix(1'772'460'000);
  std::unique_ptr<SlackStatusService> service_;
};

}  // namespace

TEST_F(SlackStatusServiceTest, ConnectJoinAndDisconnectEndToEnd) {
  slack.enqueue({200, kTokenAnswer});
  wait(service().connect());
  ASSERT_EQ(service().connection(), (SlackConnection{"xoxp-signed-in", "Acme", std::nullopt, std::nullopt}));
  EXPECT_FALSE(service().isWorking());
  EXPECT_FALSE(service().message());
  EXPECT_TRUE(browser.taken);
  EXPECT_EQ(storedConnection(), service().connection());
  EXPECT_EQ(defaults.text("slackNeedsSignIn"), "false");
  // The exchange carries the verifier whose challenge the address carried.
  ASSERT_EQ(slack.requests().size(), 1u);
  const auto& exchange = slack.requests()[0];
  EXPECT_EQ(exchange.method, "POST");
  EXPECT_EQ(exchange.target, "/api/oauth.v2.access");
  // The form body is parsed as a query by prefixing "/?" so queryValue can read its fields.
  auto form = *Url::parse("/?" + exchange.body);
  EXPECT_EQ(form.queryValue("code"), "the-code");
  // PKCE check: hashing the verifier sent in the exchange must give the challenge that the opened
  // sign-in address carried.
  EXPECT_EQ(PKCE::challenge(*form.queryValue("code_verifier")), *browser.opened[0].queryValue("code_challenge"));

  // A first connection leaves the switch off: no status.
  wait(service().setStatus(now + 1800));
  // Still one request: with the switch off, setStatus sends nothing.
  EXPECT_EQ(slack.requests().size(), 1u);

  service().setOn(true);
  // Leading spaces and the newline are stored as typed (see the defaults check below) but trimmed
  // in the request body.
  service().setText("  Focus time\n");
  slack.enqueue({200, R"({"ok":true})"});
  // The fractional time is sent as whole seconds, truncated: 1772463600.9 becomes a
  // status_expiration of 1772463600.
  wait(service().setStatus(Date::fromUnix(1772463600.9)));
  ASSERT_EQ(slack.requests().size(), 2u);
  const auto& status = slack.requests()[1];
  EXPECT_EQ(status.target, "/api/users.profile.set");
  EXPECT_EQ(status.headers.at("authorization"), "Bearer xoxp-signed-in");
  EXPECT_EQ(status.headers.at("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(status.body, R"({"profile":{"status_emoji":":spiral_calendar_pad:","status_expiration":1772463600,)"
                         R"("status_text":"Focus time"}})");

  // Disconnect revokes with a bodiless POST carrying the bearer token, then clears memory and
  // keyring but keeps the switch and the text in defaults.
  slack.enqueue({200, R"({"ok":true,"revoked":true})"});
  wait(service().disconnect());
  ASSERT_EQ(slack.requests().size(), 3u);
  EXPECT_EQ(slack.requests()[2].target, "/api/auth.revoke");
  EXPECT_EQ(slack.requests()[2].method, "POST");
  EXPECT_TRUE(slack.requests()[2].body.empty());
  EXPECT_EQ(slack.requests()[2].headers.at("authorization"), "Bearer xoxp-signed-in");
  EXPECT_FALSE(service().connection());
  EXPECT_FALSE(storedConnection());
  EXPECT_EQ(defaults.text("slackStatusEnabled"), "true");
  EXPECT_EQ(defaults.text("slackStatusText"), "  Focus time\n");
  EXPECT_TRUE(log.empty());

  // Connecting again later starts with the switch as it was.
  EXPECT_TRUE(makeService()->isOn());
}

// setStatusOnJoin does not wait, so the test processes events until the invalid_auth answer has
// set needsSignIn and no update is in flight. After that, setStatus sends nothing (the count stays
// at one), and a fresh service reads the flag back from defaults.
TEST_F(SlackStatusServiceTest, JoinAnsweredSignedOutNeedsSignInAndLaterJoinsSendNothing) {
  storeConnection({"xoxp-1", "Acme", std::nullopt, std::nullopt});
  defaults.setFlag("slackStatusEnabled", true);
  slack.enqueue({200, R"({"ok":false,"error":"invalid_auth"})"});
  service().setStatusOnJoin(now + 600);
  ASSERT_TRUE(processEventsUntil([&] { return service().needsSignIn() && service().updatesInFlight() == 0; }));
  EXPECT_EQ(defaults.text("slackNeedsSignIn"), "true");
  EXPECT_EQ(log, (std::vector<std::string>{"Slack status: the sign-in no longer works"}));

  wait(service().setStatus(now + 600));
  EXPECT_EQ(slack.requests().size(), 1u);
  // The refusal survives a restart.
  EXPECT_TRUE(makeService()->needsSignIn());
}

// Two failures of other kinds, an API error and a 502 with an HTML body, each give one log line;
// neither sets needsSignIn, and the flag's key is never written.
TEST_F(SlackStatusServiceTest, OtherJoinFailuresAreOnlyLogged) {
  storeConnection({"xoxp-1", "Acme", std::nullopt, std::nullopt});
  defaults.setFlag("slackStatusEnabled", true);
  slack.enqueue({200, R"({"ok":false,"error":"profile_set_failed"})"});
  slack.enqueue({502, "<html>Bad gateway</html>", "text/html"});
  wait(service().setStatus(now + 600));
  wait(service().setStatus(now + 600));
  EXPECT_EQ(log, (std::vector<std::string>{"Slack status failed: profile_set_failed",
                                           "Slack status failed: Slack answered with an error (502)."}));
  EXPECT_FALSE(service().needsSignIn());
  EXPECT_FALSE(defaults.contains("slackNeedsSignIn"));
}

// Each case uses a fresh service and a cleared log. A denial with the right state ends quietly, a
// forged state or a missing code logs one line and shows the generic message, and none reaches the
// token exchange, so the server sees no request at all.
TEST_F(SlackStatusServiceTest, SignInFailuresShowOneMessageAndADenialShowsNothing) {
  struct Case {
    std::function<std::optional<std::string>(const std::string&)> answer;
    std::optional<std::string> logLine;
  } cases[] = {
      {[](const std::string& state) { return "error=access_denied&state=" + state; }, std::nullopt},
      {[](const std::string&) { return std::string("code=c&state=forged"); },
       "Slack sign-in failed: Sign-in did not match the request."},
      {[](const std::string& state) { return "state=" + state; }, "Slack sign-in failed: Sign-in returned no code."},
  };
  for (const auto& c : cases) {
    log.clear();
    browser.answer = c.answer;
    auto fresh = makeService();
    wait(fresh->connect());
    EXPECT_FALSE(fresh->isWorking());
    EXPECT_FALSE(fresh->connection());
    if (c.logLine) {
      EXPECT_EQ(log, std::vector<std::string>{*c.logLine});
      EXPECT_EQ(fresh->message(), "Could not connect to Slack. Try again.");
    } else {
      EXPECT_TRUE(log.empty());
      EXPECT_FALSE(fresh->message());
    }
  }
  EXPECT_TRUE(slack.requests().empty());
}

// A connection is already loaded when the vault starts failing; the new sign-in then replaces it
// in memory, is marked unsaved, logs the keyring error and shows keyringSaveMessage. Once the
// vault works, loadNow saves the pending connection and clears both the mark and the message.
TEST_F(SlackStatusServiceTest, AConnectionTheKeyringCannotSaveIsKeptSaidAndSavedLater) {
  storeConnection({"xoxp-old", "Old", std::nullopt, std::nullopt});
  ASSERT_TRUE(service().connection());
  vault.setFailure(std::pair<int, std::string>{4, "locked"});
  slack.enqueue({200, kTokenAnswer});
  wait(service().connect());
  const SlackConnection signedIn{"xoxp-signed-in", "Acme", std::nullopt, std::nullopt};
  EXPECT_EQ(service().connection(), signedIn);
  EXPECT_TRUE(service().isUnsaved());
  EXPECT_EQ(log, std::vector<std::string>{
                     "Slack connection could not be saved: Could not save the sign-in to the keyring (code 4)."});
  EXPECT_EQ(service().message(), SlackStatusService::keyringSaveMessage());

  // The next open of the section offers it to the keyring again.
  vault.setFailure(std::nullopt);
  wait(service().loadNow());
  EXPECT_FALSE(service().isUnsaved());
  EXPECT_FALSE(service().message());
  EXPECT_EQ(storedConnection(), signedIn);
}

// setHeld keeps vault reads pending, so load starts the first read without finishing it; the join
// arrives during that read. waiting() shows one held read, and after release the join waits for
// the read and then sends its single status request.
TEST_F(SlackStatusServiceTest, AJoinDuringTheFirstReadWaitsForItAndSendsItsStatus) {
  storeConnection({"xoxp-1", "Acme", std::nullopt, std::nullopt});
  defaults.setFlag("slackStatusEnabled", true);
  auto fresh = makeService();
  vault.setHeld(true);
  fresh->load();
  slack.enqueue({200, R"({"ok":true})"});
  fresh->setStatusOnJoin(now + 600);
  EXPECT_EQ(vault.waiting(), 1u);
  vault.setHeld(false);
  ASSERT_TRUE(processEventsUntil([&] { return fresh->updatesInFlight() == 0; }));
  EXPECT_EQ(paths(), std::vector<std::string>{"/api/users.profile.set"});
}

// Making a service reads nothing: the vault call count is unchanged. A failed read leaves isLoaded
// false and no connection, shows keyringReadMessage, and is not taken for an empty keyring; a
// second loadNow after the failure clears reads normally.
TEST_F(SlackStatusServiceTest, NothingIsReadUntilNeededAndAFailedReadIsNoEmptyKeyring) {
  storeConnection({"xoxp-1", "Acme", std::nullopt, std::nullopt});
  const std::size_t before = vault.calls();
  auto fresh = makeService();
  EXPECT_EQ(vault.calls(), before);
  EXPECT_FALSE(fresh->isLoaded());

  vault.setFailure(std::pair<int, std::string>{2, "locked"});
  wait(fresh->loadNow());
  EXPECT_FALSE(fresh->isLoaded());
  EXPECT_FALSE(fresh->connection());
  EXPECT_EQ(fresh->message(), SlackStatusService::keyringReadMessage());

  vault.setFailure(std::nullopt);
  wait(fresh->loadNow());
  EXPECT_TRUE(fresh->isLoaded());
  EXPECT_EQ(fresh->connection(), (SlackConnection{"xoxp-1", "Acme", std::nullopt, std::nullopt}));
  EXPECT_FALSE(fresh->message());
}

TEST_F(SlackStatusServiceTest, BrowserThatNeverAnswersEndsAsCancelled) {
  browser.answer = [](const std::string&) { return std::nullopt; };
  signIn.setTimeout(std::chrono::milliseconds(1));
  wait(service().connect());
  EXPECT_FALSE(service().isWorking());
  EXPECT_FALSE(service().message());
  EXPECT_FALSE(signIn.isWaiting());
  // The callback that comes too late is left to the link handler.
  EXPECT_FALSE(signIn.offer(*Url::parse("pondrel://slack-auth?code=c&state=s")));
}

// The first connect is left running, with its completion recorded through QCoro::connect, because
// the browser never answers. A second connect returns at once without opening another address, and
// cancelling the sign-in then ends the first quietly.
TEST_F(SlackStatusServiceTest, SecondConnectDuringASignInDoesNothing) {
  browser.answer = [](const std::string&) { return std::nullopt; };
  bool firstDone = false;
  QCoro::connect(service().connect(), &service(), [&firstDone] { firstDone = true; });
  EXPECT_TRUE(service().isWorking());
  wait(service().connect());
  EXPECT_EQ(browser.opened.size(), 1u);
  EXPECT_TRUE(service().isWorking());
  signIn.cancel();
  ASSERT_TRUE(processEventsUntil([&] { return firstDone; }));
  EXPECT_FALSE(service().isWorking());
  EXPECT_FALSE(service().message());
}

// open returning false gives one log line and the generic message, and no server request.
TEST_F(SlackStatusServiceTest, BrowserThatCannotOpenShowsTheMessage) {
  browser.opens = false;
  wait(service().connect());
  EXPECT_EQ(log, std::vector<std::string>{"Slack sign-in failed: The sign-in window failed."});
  EXPECT_EQ(service().message(), "Could not connect to Slack. Try again.");
}

// The token expires 120 s after now, so it is renewed first; two joins queued together share one
// renewal, giving three requests with the refresh first. The new expiry is now plus the answer's
// expires_in (43200 s); both status requests carry the new token, and the renewed connection is
// also saved to the keyring.
TEST_F(SlackStatusServiceTest, ExpiringRotatingTokenIsRenewedOnceForCloseJoins) {
  storeConnection({"xoxe.xoxp-old", "Acme", "xoxe-1-old", now.toUnix() + 120});
  defaults.setFlag("slackStatusEnabled", true);
  slack.enqueue({200, R"({"ok":true,"access_token":"xoxe.xoxp-new","refresh_token":"xoxe-1-new","expires_in":43200})"});
  slack.enqueue({200, R"({"ok":true})"});
  slack.enqueue({200, R"({"ok":true})"});
  service().setStatusOnJoin(now + 600);
  service().setStatusOnJoin(now + 900);
  ASSERT_TRUE(processEventsUntil([&] { return slack.requests().size() == 3; }));
  ASSERT_TRUE(processEventsUntil([&] { return service().updatesInFlight() == 0; }));

  EXPECT_EQ(paths(),
            (std::vector<std::string>{"/api/oauth.v2.access", "/api/users.profile.set", "/api/users.profile.set"}));
  EXPECT_EQ(slack.requests()[0].body,
            "grant_type=refresh_token&refresh_token=xoxe-1-old&client_id=7305561048219.30648172955931");
  EXPECT_EQ(slack.requests()[1].headers.at("authorization"), "Bearer xoxe.xoxp-new");
  EXPECT_EQ(slack.requests()[2].headers.at("authorization"), "Bearer xoxe.xoxp-new");
  SlackConnection renewed{"xoxe.xoxp-new", "Acme", "xoxe-1-new", now.toUnix() + 43200};
  EXPECT_EQ(service().connection(), renewed);
  EXPECT_EQ(storedConnection(), renewed);
  EXPECT_TRUE(log.empty());
}

// Each case clears the vault entry, the flag and the log, then seeds a token that expired 5 s
// before now, so setStatus renews first. A refused refresh token sets needsSignIn; an unreadable
// 500 answer is only logged. Either way only the renewal request is made.
TEST_F(SlackStatusServiceTest, RenewalOutcomes) {
  struct Case {
    LoopbackHttpServer::Response answer;
    bool needsSignIn;
    std::string logLine;
  } cases[] = {
      {{200, R"({"ok":false,"error":"invalid_refresh_token"})"}, true, "Slack status: the sign-in no longer works"},
      {{500, "oops", "text/plain"}, false, "Slack status failed: Slack sent an answer the app could not read."},
  };
  for (const auto& c : cases) {
    pondrel::testing::removed(vault, KeychainSlackStore::kService, KeychainSlackStore::kAccount);
    defaults.remove("slackNeedsSignIn");
    log.clear();
    storeConnection({"xoxe.xoxp-old", "Acme", "xoxe-1-old", now.toUnix() - 5});
    defaults.setFlag("slackStatusEnabled", true);
    std::size_t before = slack.requests().size();
    slack.enqueue(c.answer);
    auto fresh = makeService();
    wait(fresh->setStatus(now + 600));
    EXPECT_EQ(slack.requests().size(), before + 1);  // no status request after a failed renewal
    EXPECT_EQ(fresh->needsSignIn(), c.needsSignIn);
    EXPECT_EQ(log, std::vector<std::string>{c.logLine});
  }
}

// The handler starts a disconnect while the renewal is being answered; this renewal answer has no
// expires_in. The status that was waiting for the renewal is then not sent: only the renewal and
// the revoke reach the server, and the connection is gone from memory and keyring.
TEST_F(SlackStatusServiceTest, DisconnectDuringARenewalSendsNoStatus) {
  storeConnection({"xoxe.xoxp-old", "Acme", "xoxe-1-old", now.toUnix() + 10});
  defaults.setFlag("slackStatusEnabled", true);
  bool disconnected = false;
  slack.setHandler([this, &disconnected](const LoopbackHttpServer::Request& request) {
    if (request.target == "/api/oauth.v2.access")
      QCoro::connect(service().disconnect(), &service(), [&disconnected] { disconnected = true; });
    return LoopbackHttpServer::Response{200, R"({"ok":true,"access_token":"xoxe.xoxp-new","refresh_token":"r"})"};
  });
  wait(service().setStatus(now + 600));
  // The disconnect ends with its revoke answered; the test waits for it rather than leave it
  // suspended.
  ASSERT_TRUE(pondrel::testing::processEventsUntil([&] { return disconnected; }));
  EXPECT_EQ(paths(), (std::vector<std::string>{"/api/oauth.v2.access", "/api/auth.revoke"}));
  EXPECT_FALSE(service().connection());
  EXPECT_FALSE(storedConnection());
}

// With 3600 s left, no renewal precedes the status, while 120 s left in the test above does
// trigger one.
TEST_F(SlackStatusServiceTest, TokenWithTimeLeftIsNotRenewed) {
  storeConnection({"xoxe.xoxp-1", "Acme", "xoxe-1-r", now.toUnix() + 3600});
  defaults.setFlag("slackStatusEnabled", true);
  slack.enqueue({200, R"({"ok":true})"});
  wait(service().setStatus(now + 600));
  EXPECT_EQ(paths(), std::vector<std::string>{"/api/users.profile.set"});
}

// needsSignIn read from defaults at start blocks the status, so the server sees nothing.
TEST_F(SlackStatusServiceTest, StartingInNeedsSignInSendsNothing) {
  storeConnection({"xoxp-1", "Acme", std::nullopt, std::nullopt});
  defaults.setFlag("slackStatusEnabled", true);
  defaults.setFlag("slackNeedsSignIn", true);
  wait(service().setStatus(now + 600));
  EXPECT_TRUE(service().needsSignIn());
  EXPECT_TRUE(slack.requests().empty());
}

// The full 130 characters stay in memory while defaults and the sent text keep only the first 100;
// whitespace-only text sends the default "In a meeting".
TEST_F(SlackStatusServiceTest, TextIsStoredAsItsFirstHundredCharactersAndBlankSendsTheDefault) {
  service().setText(std::string(130, 'x'));
  EXPECT_EQ(service().text().size(), 130u);
  EXPECT_EQ(defaults.text("slackStatusText"), std::string(100, 'x'));
  EXPECT_EQ(service().statusText(), std::string(100, 'x'));
  service().setText(" \n\t ");
  EXPECT_EQ(service().statusText(), "In a meeting");
}

// useSample sets a connection without sign-in; disconnecting it makes no request and leaves the
// switch on as useSample set it.
TEST_F(SlackStatusServiceTest, SampleConnectionDisconnectsWithoutRequest) {
  service().useSample("Pondrel Labs", true, "Heads down");
  EXPECT_EQ(service().connection()->teamName, "Pondrel Labs");
  EXPECT_EQ(defaults.text("slackStatusText"), "Heads down");
  wait(service().disconnect());
  EXPECT_FALSE(service().connection());
  EXPECT_TRUE(slack.requests().empty());
  EXPECT_TRUE(service().isOn());
}

TEST(SlackBrowserSignIn, TakesOnlyCallbacksWhileWaiting) {
  StandInBrowser browser;
  browser.answer = [](const std::string&) { return std::nullopt; };
  SlackBrowserSignIn signIn(browser);
  EXPECT_FALSE(signIn.offer(*Url::parse("pondrel://slack-auth?code=c")));
  std::optional<Result<Url, SlackError>> outcome;
  QCoro::connect(signIn.run(*Url::parse("https://slack.example/oauth/v2/authorize?state=s")), &signIn,
                 [&outcome](Result<Url, SlackError> result) { outcome = std::move(result); });
  EXPECT_TRUE(signIn.isWaiting());
  EXPECT_FALSE(signIn.offer(*Url::parse("pondrel://pause?minutes=5")));
  EXPECT_TRUE(signIn.offer(*Url::parse("PONDREL://Slack-Auth?code=c&state=s")));
  ASSERT_TRUE(processEventsUntil([&] { return outcome.has_value(); }));
  ASSERT_TRUE(*outcome);
  EXPECT_EQ(outcome->value().text(), "PONDREL://Slack-Auth?code=c&state=s");
}
