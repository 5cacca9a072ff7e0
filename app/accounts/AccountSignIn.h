#pragma once

#include "app/accounts/AccountKind.h"
#include "app/accounts/AccountResult.h"
#include "app/accounts/TokenSet.h"

#include <QCoroTask>

#include <string>

namespace pondrel {

/// What the account store asks of the services to connect an account and to keep its
/// sign-in fresh. `BrowserAccountSignIn` is the production form (the browser sign-in with
/// PKCE, token renewal and the profile lookup); tests use a fake. Main thread.
class AccountSignIn {
public:
  virtual ~AccountSignIn() = default;

  /// The browser sign-in of an account of the service: `notConfigured` without a client
  /// identifier, `cancelled` when the user gives up, else `network` or `server`.
  virtual QCoro::Task<AccountResult<TokenSet>> authorize(AccountKind kind) = 0;
  /// New tokens for a stored refresh token; `signInExpired` when the service refuses it.
  virtual QCoro::Task<AccountResult<TokenSet>> refresh(AccountKind kind, std::string refreshToken) = 0;
  /// The e-mail address of the account that a fresh access token belongs to.
  virtual QCoro::Task<AccountResult<std::string>> email(AccountKind kind, std::string accessToken) = 0;
};

}  // namespace pondrel
