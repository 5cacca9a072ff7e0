#pragma once

#include "app/accounts/AccountKind.h"
#include "app/accounts/AccountTokenProviding.h"

namespace pondrel {

/// What the coordinator and the accounts settings need of the account store beyond tokens:
/// connecting and removing accounts.
class AccountManaging : public AccountTokenProviding {
public:
  /// Runs the browser sign-in for the service and gives the new account. Fails with
  /// `notConfigured`, `cancelled`, `network` or `server`; on failure nothing is stored.
  /// Main thread.
  virtual QCoro::Task<AccountResult<ConnectedAccount>> connect(AccountKind kind) = 0;
  /// Forgets the account's tokens and its entry.
  virtual void remove(const ConnectedAccount& account) = 0;
  /// Ids of the accounts whose tokens the keyring has not kept yet (they are used from memory
  /// meanwhile). Main thread.
  virtual std::set<std::string> accountsNotSaved() const { return {}; }
};

}  // namespace pondrel
