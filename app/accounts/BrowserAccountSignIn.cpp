/*
 * Implements the account sign-in by forwarding: authorization and renewal go to one `OAuthFlow`,
 * and the address lookup goes to `ProfileLookup`, all with the same network manager and settings.
 */
#include "app/accounts/BrowserAccountSignIn.h"

#include "app/accounts/OAuthFlow.h"
#include "app/accounts/ProfileLookup.h"

namespace pondrel {

BrowserAccountSignIn::BrowserAccountSignIn(QNetworkAccessManager& network, BrowserOpener& browser,
                                           AccountServiceSettings settings)
    : network_(network), browser_(browser), settings_(std::move(settings)) {}

BrowserAccountSignIn::~BrowserAccountSignIn() = default;

OAuthFlow& BrowserAccountSignIn::flow() {
  // The flow is created on the first call only, so constructing this object starts nothing. Later
  // calls reuse the same flow, so a new `authorize` cancels a sign-in that is still waiting in it.
  if (!flow_)
    flow_ = std::make_unique<OAuthFlow>(network_, browser_, settings_);
  return *flow_;
}

QCoro::Task<AccountResult<TokenSet>> BrowserAccountSignIn::authorize(AccountKind kind) {
  return flow().authorize(kind);
}

QCoro::Task<AccountResult<TokenSet>> BrowserAccountSignIn::refresh(AccountKind kind, std::string refreshToken) {
  return flow().refresh(kind, std::move(refreshToken));
}

QCoro::Task<AccountResult<std::string>> BrowserAccountSignIn::email(AccountKind kind, std::string accessToken) {
  return ProfileLookup::email(network_, kind, std::move(accessToken), settings_);
}

}  // namespace pondrel
