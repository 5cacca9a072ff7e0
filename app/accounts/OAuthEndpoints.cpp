/*
 * Builds each service's authorization and token addresses, scopes, client id and, for Google,
 * client secret from the settings. It then assembles the browser sign-in address from these, a
 * PKCE challenge and a state value. The result is a plain value that `OAuthFlow` fills with its
 * listener's redirect address before use.
 */
#include "app/accounts/OAuthEndpoints.h"

namespace pondrel {

OAuthEndpoints OAuthEndpoints::make(AccountKind kind, const AccountServiceSettings& settings) {
  OAuthEndpoints endpoints;
  endpoints.clientID = settings.clientID(kind);
  switch (kind) {
  case AccountKind::microsoft:
    // Both Microsoft endpoints lie under the "common" path of the configured login base.
    endpoints.authorizeURL = settings.microsoftLoginBase + "/common/oauth2/v2.0/authorize";
    endpoints.tokenURL = settings.microsoftLoginBase + "/common/oauth2/v2.0/token";
    // "offline_access" is the scope that asks Microsoft for a refresh token; Google is asked
    // through access_type=offline instead.
    endpoints.scopes = {"offline_access", settings.microsoftScopeBase + "/User.Read",
                        settings.microsoftScopeBase + "/Calendars.Read"};
    break;
  case AccountKind::google:
    endpoints.clientSecret = settings.googleClientSecret;
    endpoints.authorizeURL = settings.googleAuthorizeBase + "/o/oauth2/v2/auth";
    endpoints.tokenURL = settings.googleTokenBase + "/token";
    endpoints.scopes = {"openid", "email", settings.googleScopeBase + "/auth/calendar.calendarlist.readonly",
                        settings.googleScopeBase + "/auth/calendar.events.readonly"};
    break;
  }
  return endpoints;
}

std::string OAuthEndpoints::scopeText() const {
  std::string text;
  // Scopes are joined with single spaces and no trailing one. For example, {"openid", "email"}
  // gives "openid email", and an empty list gives "".
  for (const auto& scope : scopes) {
    if (!text.empty())
      text += ' ';
    text += scope;
  }
  return text;
}

std::optional<Url> OAuthEndpoints::signInAddress(AccountKind kind, std::string_view challenge,
                                                 std::string_view state) const {
  auto base = Url::parse(authorizeURL);
  // The base needs a scheme and a host and must have no query or fragment of its own, because the
  // parameters are appended after a literal "?" below.
  if (!base || base->scheme().empty() || base->host().empty() || base->query() || base->fragment())
    return std::nullopt;
  std::vector<QueryItem> items{
      {"client_id", clientID},
      {"redirect_uri", redirectURI},
      {"response_type", "code"},
  };
  // With response_mode=query, Microsoft puts the code in the redirect's query string, where
  // `authorize` reads it.
  if (kind == AccountKind::microsoft)
    items.push_back({"response_mode", "query"});
  items.push_back({"scope", scopeText()});
  items.push_back({"code_challenge", std::string(challenge)});
  items.push_back({"code_challenge_method", "S256"});
  items.push_back({"state", std::string(state)});
  if (kind == AccountKind::microsoft) {
    items.push_back({"prompt", "select_account"});
  } else {
    // Google needs access_type=offline to issue a refresh token; the consent prompt asks the user
    // again on each sign-in.
    items.push_back({"access_type", "offline"});
    items.push_back({"prompt", "consent select_account"});
  }
  // Every character but the unreserved ones is escaped, so a "+" in a value travels as "%2B"
  // and can never be read back as a space.
  return Url::parse(authorizeURL + "?" + Url::encodedQuery(items));
}

}  // namespace pondrel
