#pragma once

#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountSignIn.h"

#include <memory>

class QNetworkAccessManager;

namespace pondrel {

class BrowserOpener;
class OAuthFlow;

/// The account store's sign-in through the services: `OAuthFlow` for the browser sign-in and
/// token renewal (made on first use and kept, so every sign-in and renewal goes through one
/// flow) and `ProfileLookup` for the address. The network manager and the browser must
/// outlive it.
class BrowserAccountSignIn final : public AccountSignIn {
public:
  BrowserAccountSignIn(QNetworkAccessManager& network, BrowserOpener& browser, AccountServiceSettings settings);
  ~BrowserAccountSignIn() override;

  QCoro::Task<AccountResult<TokenSet>> authorize(AccountKind kind) override;
  QCoro::Task<AccountResult<TokenSet>> refresh(AccountKind kind, std::string refreshToken) override;
  QCoro::Task<AccountResult<std::string>> email(AccountKind kind, std::string accessToken) override;

private:
  OAuthFlow& flow();

  QNetworkAccessManager& network_;
  BrowserOpener& browser_;
  AccountServiceSettings settings_;
  std::unique_ptr<OAuthFlow> flow_;
};

}  // namespace pondrel
