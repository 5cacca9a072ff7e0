#pragma once

#include "app/accounts/AccountResult.h"
#include "app/accounts/ConnectedAccount.h"

#include <QCoroTask>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pondrel {

/// What the remote calendar source needs of the connected accounts: the list and a valid
/// access token for each. The account store is the production implementation.
class AccountTokenProviding {
public:
  virtual ~AccountTokenProviding() = default;

  /// Called on the main thread after an account was connected or removed, and after one was
  /// newly marked as needing a new sign-in. The coordinator installs it.
  std::function<void()> onAccountsChange;

  /// In the order in which they were first connected. Safe to read from any thread.
  virtual std::vector<ConnectedAccount> accounts() const = 0;
  /// Ids of the accounts whose sign-in has to be renewed. Safe to read from any thread.
  virtual std::set<std::string> accountsNeedingSignIn() const = 0;
  /// An access token whose stored expiry lies more than 60 seconds ahead, renewed first when
  /// it does not. Fails with `signInExpired` (and marks the account) when the account has no
  /// usable sign-in, and with `network` or `server` for passing failures. Main thread.
  virtual QCoro::Task<AccountResult<std::string>> accessToken(ConnectedAccount account) = 0;
};

}  // namespace pondrel
