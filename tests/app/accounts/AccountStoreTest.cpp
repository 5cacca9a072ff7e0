/*
 * Tests AccountStore against in-memory defaults, an in-memory secret vault and a fake sign-in
 * whose queued answers drive each connect and renewal. The fixture's connect helper queues one
 * authorization and one address, then runs store.connect to completion. Tests set up or inspect
 * the saved tokens directly in the vault through loadTokens and saveTokens, without going through
 * the store. Each store gets a clock that returns the fixture's fixed now, so expiry decisions
 * depend only on the token dates a test picks. The changes counter counts onAccountsChange calls,
 * so tests can check how often the list or its marks were reported changed.
 */
#include "app/accounts/AccountSignIn.h"
#include "app/accounts/AccountStore.h"
#include "app/accounts/KeychainTokenStore.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "platform/tasks/SharedOutcome.h"
#include "support/app/FakeAccountSignIn.h"
#include "support/app/TokenCalls.h"
#include "support/app/VaultCalls.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

using TokenAnswer = FakeAccountSignIn::TokenAnswer;
using TokenResult = AccountResult<std::string>;

class AccountStoreTest : public ::testing::Test {
protected:
  // Counting starts at construction, so every connect in a test's setup adds to changes; tests
  // take a baseline after setup and compare against it.
  AccountStoreTest() { watch(store); }

  void watch(AccountStore& watched) {
    watched.onAccountsChange = [this] { ++changes; };
  }

  // The store's methods are coroutines; QCoro::waitFor runs the event loop until the task ends,
  // which makes each call synchronous for the test.
  template <typename T>
  static T wait(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
  }

  // Each connect takes one queued authorization and one queued address, so both are pushed
  // together. EXPECT rather than ASSERT lets the helper return a value; on failure it returns an
  // empty ConnectedAccount and later checks fail instead.
  ConnectedAccount connect(AccountKind kind, const std::string& address, TokenSet tokens) {
    signIn.authorizations.push_back(std::move(tokens));
    signIn.addresses.push_back(address);
    auto account = wait(store.connect(kind));
    EXPECT_TRUE(account) << account.error().text();
    return account ? account.value() : ConnectedAccount{};
  }

  // A vault read error and a missing item both come back as nullopt here; tests that must tell
  // them apart call loadTokens themselves.
  std::optional<TokenSet> storedTokens(const ConnectedAccount& account) {
    auto loaded = loadTokens(vault, account.id);
    return loaded ? loaded.value() : std::nullopt;
  }

  // ASSERT inside a void helper only returns from the helper, so the calling test goes on after a
  // failed save.
  void setStoredTokens(const ConnectedAccount& account, TokenSet tokens) {
    ASSERT_TRUE(saveTokens(vault, tokens, account.id));
  }

  MemoryDefaults defaults;
  MemorySecretVault vault;
  FakeAccountSignIn signIn;
  // Token expiries in the tests are written as now plus seconds, and the store's clock reads this
  // member on each call.
  Date now{700'000'000};
  // Declared after defaults, vault and signIn because members are built in declaration order and
  // the store is handed references to them.
  AccountStore store{defaults, vault, signIn, [this] { return now; }};
  int changes = 0;
};

}  // namespace

// Cases trace the boundary: with 61 or 60.5 seconds left the stored token is returned and no
// refresh is made; at 60, 0 and -3600 the fake's renewal is used. Exactly 60 seconds left
// therefore counts as due.
TEST_F(AccountStoreTest, RenewsATokenOnlyWithinSixtySecondsOfItsExpiry) {
  auto account = connect(AccountKind::google, "ann@example.com", {"first", "refresh-1", now + 3600});
  struct Case {
    double secondsLeft;
    bool renews;
  } cases[] = {{61, false}, {60.5, false}, {60, true}, {0, true}, {-3600, true}};
  for (const auto& testCase : cases) {
    // Each case replaces the saved tokens, so a returned "stored" can only have come from reading
    // the vault.
    setStoredTokens(account, {"stored", "refresh-1", now + testCase.secondsLeft});
    signIn.refreshedWith.clear();

    auto token = wait(store.accessToken(account));

    ASSERT_TRUE(token) << testCase.secondsLeft;
    EXPECT_EQ(token.value(), testCase.renews ? "renewed" : "stored") << testCase.secondsLeft;
    EXPECT_EQ(signIn.refreshedWith.size(), testCase.renews ? 1u : 0u) << testCase.secondsLeft;
    // Whichever token is returned is also what ends up saved, renewed or not.
    EXPECT_EQ(storedTokens(account)->accessToken, token.value()) << testCase.secondsLeft;
  }
  // The last case renewed, so the rotated refresh token from that renewal is what the vault keeps.
  EXPECT_EQ(storedTokens(account)->refreshToken, "refresh-2");
}

// The gate keeps the first renewal open while two more callers ask. Only one refresh is recorded,
// and all three tasks end with the token from that one answer.
TEST_F(AccountStoreTest, CallersAskingAtOnceShareOneRenewal) {
  auto account = connect(AccountKind::microsoft, "ann@contoso.com", {"old", "refresh-1", now});
  signIn.gate = SharedOutcome<TokenAnswer>::make();

  auto first = store.accessToken(account);
  auto second = store.accessToken(account);
  auto third = store.accessToken(account);
  EXPECT_EQ(signIn.refreshedWith, std::vector<std::string>{"refresh-1"});

  signIn.gate->set(TokenSet{"shared", "refresh-2", now + 3600});
  for (auto* task : {&first, &second, &third})
    EXPECT_EQ(QCoro::waitFor(std::move(*task)), TokenResult("shared"));
  EXPECT_EQ(signIn.refreshedWith.size(), 1u);

  // The finished task is gone: the next caller gets the saved token without a renewal.
  signIn.gate.reset();
  EXPECT_EQ(wait(store.accessToken(account)), TokenResult("shared"));
  EXPECT_EQ(signIn.refreshedWith.size(), 1u);
}

// A refused renewal is retried on each request (three refreshes), but the account is marked and
// reported changed only once. The saved tokens stay as they were.
TEST_F(AccountStoreTest, ARefusedRenewalMarksTheAccountOnce) {
  auto account = connect(AccountKind::google, "ann@example.com", {"old", "refresh-1", now});
  const int connected = changes;
  signIn.refreshAnswer = AccountError::signInExpired();

  for (int attempt = 0; attempt < 3; ++attempt)
    EXPECT_EQ(wait(store.accessToken(account)), TokenResult(AccountError::signInExpired()));

  EXPECT_EQ(store.accountsNeedingSignIn(), std::set<std::string>{account.id});
  EXPECT_EQ(changes, connected + 1);
  EXPECT_EQ(signIn.refreshedWith.size(), 3u);
  EXPECT_EQ(storedTokens(account), (TokenSet{"old", "refresh-1", now}));
}

// Network and server failures, and a vault that fails to read, are passed back to the caller
// unchanged. None of them marks the account or reports a change.
TEST_F(AccountStoreTest, PassingFailuresChangeNothing) {
  auto account = connect(AccountKind::google, "ann@example.com", {"old", "refresh-1", now});
  const int connected = changes;
  const TokenAnswer failures[] = {AccountError::network("The Internet connection appears to be offline."),
                                  AccountError::server("HTTP 500")};
  for (const auto& failure : failures) {
    signIn.refreshAnswer = failure;
    EXPECT_EQ(wait(store.accessToken(account)), TokenResult(failure.error()));
  }
  vault.setFailure(std::pair{-2, std::string("locked")});
  // The vault's failure code is carried into the keyring read error.
  EXPECT_EQ(wait(store.accessToken(account)).error(), AccountError::keyringReadFailed(-2));

  EXPECT_TRUE(store.accountsNeedingSignIn().empty());
  EXPECT_EQ(changes, connected);
}

// Two kinds of missing sign-in: a token due within 60 seconds with no refresh token, and no saved
// item at all. Neither reaches the sign-in service, and each marks its account with one change.
TEST_F(AccountStoreTest, AMissingSignInMarksTheAccount) {
  auto google = connect(AccountKind::google, "ann@example.com", {"old", std::nullopt, now + 10});
  auto microsoft = connect(AccountKind::microsoft, "ann@example.com", {"old", "refresh", now + 3600});
  removeTokens(vault, microsoft.id);
  const int connected = changes;

  EXPECT_EQ(wait(store.accessToken(google)), TokenResult(AccountError::signInExpired()));
  EXPECT_EQ(wait(store.accessToken(microsoft)), TokenResult(AccountError::signInExpired()));

  EXPECT_EQ(store.accountsNeedingSignIn(), (std::set<std::string>{google.id, microsoft.id}));
  EXPECT_EQ(changes, connected + 2);
  EXPECT_TRUE(signIn.refreshedWith.empty());
}

// Connecting the same kind and address again keeps the account's id and place in the list. It
// replaces the tokens, takes the new spelling of the email and clears the mark, all with a single
// change.
TEST_F(AccountStoreTest, ConnectingAgainKeepsThePlaceReplacesTheTokensAndClearsTheMark) {
  auto ann = connect(AccountKind::google, "Ann@Example.com", {"a1", "r1", now});
  auto bob = connect(AccountKind::google, "bob@example.com", {"b1", "r1", now + 3600});
  signIn.refreshAnswer = AccountError::signInExpired();
  wait(store.accessToken(ann));
  ASSERT_EQ(store.accountsNeedingSignIn(), std::set<std::string>{ann.id});
  const int before = changes;

  // The surrounding spaces are dropped and the letter case is kept in the email, while the id
  // still matches because ids are compared on the lowercase form.
  auto again = connect(AccountKind::google, " ann@example.COM ", {"a2", "r2", now + 3600});

  EXPECT_EQ(again.id, ann.id);
  EXPECT_EQ(again.email, "ann@example.COM");
  EXPECT_EQ(store.accounts(), (std::vector<ConnectedAccount>{again, bob}));
  EXPECT_TRUE(store.accountsNeedingSignIn().empty());
  EXPECT_EQ(changes, before + 1);
  EXPECT_EQ(storedTokens(ann), (TokenSet{"a2", "r2", now + 3600}));
  EXPECT_EQ(wait(store.accessToken(again)), TokenResult("a2"));
}

// A cancelled authorization and a profile without an email both fail the connect. The list, its
// saved text, the vault and the existing tokens are all left as they were.
TEST_F(AccountStoreTest, FailedConnectsLeaveEverythingAsItWas) {
  auto ann = connect(AccountKind::google, "ann@example.com", {"a1", "r1", now + 3600});
  const int before = changes;
  // The raw saved text is kept so the check below catches any rewrite, not just a changed list.
  const auto stored = defaults.text(AccountStore::kDefaultsKey);

  signIn.authorizations.push_back(AccountError::cancelled());
  EXPECT_EQ(wait(store.connect(AccountKind::microsoft)).error(), AccountError::cancelled());

  signIn.authorizations.push_back(TokenSet{"b1", "r1", now + 3600});
  signIn.addresses.push_back(AccountError::profileHasNoEmail());
  EXPECT_EQ(wait(store.connect(AccountKind::microsoft)).error(), AccountError::profileHasNoEmail());

  EXPECT_EQ(store.accounts(), std::vector<ConnectedAccount>{ann});
  EXPECT_EQ(changes, before);
  EXPECT_EQ(defaults.text(AccountStore::kDefaultsKey), stored);
  EXPECT_EQ(vault.count(), 1u);
  EXPECT_EQ(storedTokens(ann)->accessToken, "a1");
}

// The sign-in happened: losing it to a keyring that refused it would make the user sign in
// again for nothing.
TEST_F(AccountStoreTest, ASignInTheKeyringDoesNotKeepIsUsedMarkedAndSavedAtTheNextRequest) {
  // With the vault refusing saves (code -4), connect returns the keyring error, but the account is
  // still added and listed as not saved. Its tokens are served from memory.
  auto ann = connect(AccountKind::google, "ann@example.com", {"a1", "r1", now + 3600});
  const int before = changes;
  vault.setFailure(std::pair{-4, std::string("locked")});
  signIn.authorizations.push_back(TokenSet{"b1", "r1", now + 3600});
  signIn.addresses.push_back(std::string("bob@contoso.com"));
  auto refused = wait(store.connect(AccountKind::microsoft));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), AccountError::keyringSaveFailed(-4));
  EXPECT_TRUE(refused.error().isKeyring());

  ASSERT_EQ(store.accounts().size(), 2u);
  const ConnectedAccount bob = store.accounts().back();
  EXPECT_EQ(bob.email, "bob@contoso.com");
  EXPECT_EQ(store.accountsNotSaved(), std::set<std::string>{bob.id});
  EXPECT_EQ(changes, before + 1);
  // Used from memory while the keyring refuses it.
  EXPECT_EQ(wait(store.accessToken(bob)), TokenResult("b1"));
  EXPECT_FALSE(storedTokens(bob));

  // A keyring that does not answer holds up no token.
  vault.setFailure(std::nullopt);
  // While the vault is held, the request still answers from memory and the account stays unsaved.
  vault.setHeld(true);
  EXPECT_EQ(wait(store.accessToken(bob)), TokenResult("b1"));
  EXPECT_EQ(store.accountsNotSaved(), std::set<std::string>{bob.id});
  // Releasing the vault lets the save begun by the last request finish, which clears the not-saved
  // mark and stores bob's tokens without touching ann's.
  vault.setHeld(false);
  EXPECT_TRUE(store.accountsNotSaved().empty());
  EXPECT_EQ(storedTokens(bob), (TokenSet{"b1", "r1", now + 3600}));
  EXPECT_EQ(storedTokens(ann)->accessToken, "a1");
}

// Ann has no refresh token and expires at now, so the request marks her first. Remove then drops
// her account, mark and vault item, and rewrites the saved list, as a second store reading the
// same defaults shows.
TEST_F(AccountStoreTest, RemovingDropsTheAccountItsTokensAndItsMark) {
  auto ann = connect(AccountKind::google, "ann@example.com", {"a1", std::nullopt, now});
  auto bob = connect(AccountKind::microsoft, "bob@contoso.com", {"b1", "r1", now + 3600});
  wait(store.accessToken(ann));
  ASSERT_FALSE(store.accountsNeedingSignIn().empty());
  const int before = changes;

  store.remove(ann);

  EXPECT_EQ(store.accounts(), std::vector<ConnectedAccount>{bob});
  EXPECT_TRUE(store.accountsNeedingSignIn().empty());
  EXPECT_EQ(changes, before + 1);
  EXPECT_FALSE(storedTokens(ann));
  EXPECT_EQ(vault.count(), 1u);
  AccountStore reread(defaults, vault, signIn, [this] { return now; });
  EXPECT_EQ(reread.accounts(), std::vector<ConnectedAccount>{bob});
}

// A renewal that ends after its account was removed or connected again must not bring back
// the removed tokens, overwrite the new ones, or mark the fresh sign-in.
TEST_F(AccountStoreTest, ARenewalOutlivedByItsSignInChangesNothing) {
  struct Case {
    bool reconnect;
    TokenAnswer answer;
  } cases[] = {
      {false, TokenSet{"late", "late-refresh", now + 3600}},
      {false, AccountError::signInExpired()},
      {true, TokenSet{"late", "late-refresh", now + 3600}},
      {true, AccountError::signInExpired()},
  };
  // Each case connects ann with a due token, holds her renewal at the gate, then removes or
  // reconnects her before the answer arrives. The one counted change is the remove or reconnect
  // itself.
  for (const auto& testCase : cases) {
    auto ann = connect(AccountKind::google, "ann@example.com", {"a1", "r1", now});
    signIn.gate = SharedOutcome<TokenAnswer>::make();
    auto waiting = store.accessToken(ann);
    const int before = changes;

    if (testCase.reconnect)
      connect(AccountKind::google, "ann@example.com", {"fresh", "fresh-refresh", now + 7200});
    else
      store.remove(ann);
    signIn.gate->set(testCase.answer);
    auto outcome = QCoro::waitFor(std::move(waiting));
    // Lets a renewal that was dropped by the remove run to its end before looking.
    QCoreApplication::processEvents();
    signIn.gate.reset();

    if (testCase.reconnect) {
      EXPECT_EQ(storedTokens(ann), (TokenSet{"fresh", "fresh-refresh", now + 7200}));
      EXPECT_EQ(wait(store.accessToken(ann)), TokenResult("fresh"));
    } else {
      // A renewal dropped by remove ends for its waiter as a network error with this text.
      EXPECT_EQ(outcome, TokenResult(AccountError::network("Cancelled")));
      EXPECT_FALSE(storedTokens(ann));
    }
    EXPECT_TRUE(store.accountsNeedingSignIn().empty());
    EXPECT_EQ(changes, before + 1);
    // Removing here leaves the store empty for the next case.
    store.remove(ann);
  }
}

// The list is saved as a JSON array in connect order. Each entry has an id made of the kind and
// the lowercased email, and keeps the email as given. Comparing parsed JSON ignores spacing and
// key order.
TEST_F(AccountStoreTest, TheListIsStoredInOrderAndReadBack) {
  auto ann = connect(AccountKind::microsoft, "Ann@Contoso.com", {"a", "r", now});
  auto bob = connect(AccountKind::google, "bob@example.com", {"b", "r", now});

  EXPECT_EQ(json::parse(*defaults.text("connectedAccounts")),
            Json::parse(R"([{"id":"microsoft:ann@contoso.com","kind":"microsoft","email":"Ann@Contoso.com"},
                            {"id":"google:bob@example.com","kind":"google","email":"bob@example.com"}])"));
  AccountStore reread(defaults, vault, signIn, [this] { return now; });
  EXPECT_EQ(reread.accounts(), (std::vector<ConnectedAccount>{ann, bob}));
  EXPECT_TRUE(reread.accountsNeedingSignIn().empty());
}

// Any unreadable list loads as empty: text that is not JSON, an object instead of an array, or an
// array with one entry of unknown kind. Duplicate entries collapse to one, and reading never
// rewrites the saved text.
TEST_F(AccountStoreTest, AnUnreadableListReadsAsEmptyUntilTheNextChange) {
  const std::string ann = R"({"id":"google:ann@example.com","kind":"google","email":"ann@example.com"})";
  struct Case {
    std::string stored;
    std::size_t count;
  } cases[] = {
      {"not json", 0},
      {R"({"id":"google:a@b.c"})", 0},
      {"[" + ann + R"(,{"id":"x","kind":"yahoo","email":"x"}])", 0},
      {"[" + ann + "," + ann + "]", 1},
      {"[]", 0},
  };
  for (const auto& testCase : cases) {
    MemoryDefaults stored;
    stored.setText(AccountStore::kDefaultsKey, testCase.stored);
    AccountStore reread(stored, vault, signIn, [this] { return now; });
    EXPECT_EQ(reread.accounts().size(), testCase.count) << testCase.stored;
    EXPECT_EQ(stored.text(AccountStore::kDefaultsKey), testCase.stored);
  }

  // After an unreadable list, the next change writes a fresh list holding only the accounts this
  // store knows.
  defaults.setText(AccountStore::kDefaultsKey, "not json");
  AccountStore reread(defaults, vault, signIn, [this] { return now; });
  signIn.authorizations.push_back(TokenSet{"a", "r", now});
  signIn.addresses.push_back(std::string("ann@example.com"));
  ASSERT_TRUE(wait(reread.connect(AccountKind::google)));
  EXPECT_EQ(json::parse(*defaults.text(AccountStore::kDefaultsKey)), json::parse("[" + ann + "]"));
}
