#pragma once

#include "core/base/Json.h"

#include <optional>
#include <string>

namespace pondrel {

/// The token fields of an OAuth 2.0 token answer (RFC 6749 section 5.1), each absent when the
/// answer leaves it out.
struct OAuthTokens {
  std::optional<std::string> accessToken;
  std::optional<std::string> refreshToken;
  std::optional<double> expiresIn;
};

/// Reads "access_token", "refresh_token" and "expires_in" from the reader's object. Other keys
/// are left to the caller; a token key of the wrong type fails the reader and answers false.
bool readOAuthTokens(JsonObjectReader& reader, OAuthTokens& tokens);

}  // namespace pondrel
