#pragma once

#include "app/accounts/AccountManaging.h"
#include "app/accounts/TokenSet.h"
#include "core/base/Date.h"
#include "platform/system/SystemClock.h"
#include "platform/tasks/SharedOutcome.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

class AccountSignIn;
class Defaults;
class SecretVault;

/// The connected Google and Microsoft calendar accounts: their list (in the order of first
/// connection, kept in the defaults under "connectedAccounts" as a JSON array), their tokens
/// (in the keyring), fresh access tokens for the remote calendar source, and the accounts
/// whose sign-in has to be renewed (remembered for the run only).
///
/// One token task per account runs at a time, however many callers ask: they all get its
/// outcome. A stored token is handed out as it is while its expiry lies more than 60 seconds
/// ahead, else it is renewed first. A token task that ends after its account was removed or
/// connected again changes nothing: it neither writes tokens nor marks the account.
///
/// Everything but `accounts()` and `accountsNeedingSignIn()` runs on the main thread; those
/// two may be read from any thread. The defaults, the keyring and the sign-in must outlive
/// the store.
class AccountStore final : public AccountManaging {
public:
  static constexpr std::string_view kDefaultsKey = "connectedAccounts";
  /// A token whose expiry is at most this many seconds away is renewed before it is used.
  static constexpr double kExpiryMarginSeconds = 60;

  /// Reads the stored list; a missing or unreadable one gives an empty list and is left as it
  /// is until the next change. `now` is the clock the expiry is checked against.
  AccountStore(Defaults& defaults, SecretVault& vault, AccountSignIn& signIn,
               std::function<Date()> now = SystemClock::now);
  ~AccountStore() override;

  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  std::vector<ConnectedAccount> accounts() const override;
  std::set<std::string> accountsNeedingSignIn() const override;
  QCoro::Task<AccountResult<std::string>> accessToken(ConnectedAccount account) override;

  /// Signs in, looks up the address and saves the tokens, then adds the account, or replaces
  /// the entry of the same service and address in place and clears its mark. A failure of the
  /// sign-in leaves the list, the marks and the keyring as they were. Tokens the keyring does
  /// not keep are kept in memory for the run: the account is added, the keyring failure is
  /// the answer, and the tokens are offered to the keyring again at the account's next token
  /// request.
  QCoro::Task<AccountResult<ConnectedAccount>> connect(AccountKind kind) override;
  /// Deletes the account's tokens and entry and its mark; a token task of it still running
  /// ends at once for its callers as `network("Cancelled")`.
  void remove(const ConnectedAccount& account) override;
  std::set<std::string> accountsNotSaved() const override;

private:
  using TokenOutcome = SharedOutcome<AccountResult<std::string>>;

  static std::vector<ConnectedAccount> read(const Defaults& defaults);
  void persist(const std::vector<ConnectedAccount>& accounts);
  void notify();

  std::shared_ptr<TokenOutcome> sharedTask(const ConnectedAccount& account);
  QCoro::Task<> runTokenTask(ConnectedAccount account, std::shared_ptr<TokenOutcome> outcome);
  QCoro::Task<AccountResult<std::string>> currentToken(ConnectedAccount account, std::uint64_t generation);
  void markNeedsSignIn(const std::string& accountID, std::uint64_t generation);
  void addOrReplace(const ConnectedAccount& account);
  /// Saves tokens of the account; keeps them in memory when the keyring does not.
  QCoro::Task<Result<Done, AccountError>> keep(TokenSet tokens, std::string accountID);

  /// Counts the connects and removes of each account id, so that work started before one
  /// can tell that its account has changed under it.
  std::uint64_t generation(const std::string& accountID) const;
  void advanceGeneration(const std::string& accountID);

  Defaults& defaults_;
  SecretVault& vault_;
  AccountSignIn& signIn_;
  std::function<Date()> now_;

  /// Guards `storedAccounts_` and `needingSignIn_`; never held across a wait, a keyring call
  /// or a callback.
  mutable std::mutex lock_;
  std::vector<ConnectedAccount> storedAccounts_;
  std::set<std::string> needingSignIn_;

  // Main thread only.
  std::map<std::string, std::shared_ptr<TokenOutcome>> inFlight_;
  std::map<std::string, std::uint64_t> generations_;
  /// Tokens the keyring has not kept yet, by account id.
  std::map<std::string, TokenSet> unsavedTokens_;
  /// Expires with the store, so that suspended work does nothing once it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pondrel
