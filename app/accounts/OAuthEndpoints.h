#pragma once

#include "app/accounts/AccountKind.h"
#include "app/accounts/AccountServiceSettings.h"
#include "core/base/Url.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// The OAuth 2.0 addresses and parameters of one account service.
struct OAuthEndpoints {
  /// The service's authorization endpoint.
  std::string authorizeURL;
  /// The service's token endpoint.
  std::string tokenURL;
  /// Where the browser returns the code: the loopback address of the sign-in's own listener,
  /// so it is empty until a sign-in has opened one.
  std::string redirectURI;
  /// Requested permissions, in request order.
  std::vector<std::string> scopes;
  /// The application's client identifier at that service; empty when not configured.
  std::string clientID;
  /// Sent with every token request when not empty; only Google's desktop clients have one.
  std::string clientSecret;

  static OAuthEndpoints make(AccountKind kind, const AccountServiceSettings& settings);

  /// The address of the service's sign-in page for a PKCE challenge and a state value; none
  /// when the authorization endpoint is not a usable address.
  std::optional<Url> signInAddress(AccountKind kind, std::string_view challenge, std::string_view state) const;

  /// The scopes joined with one space, as the requests carry them.
  std::string scopeText() const;

  bool operator==(const OAuthEndpoints&) const = default;
};

}  // namespace pondrel
