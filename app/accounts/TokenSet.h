#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"

#include <optional>
#include <string>

namespace pondrel {

/// The OAuth tokens of one account. Secret: kept only in the keyring, never logged or shown.
struct TokenSet {
  std::string accessToken;
  std::optional<std::string> refreshToken;
  /// When the access token stops being valid.
  Date expiresAt;

  bool operator==(const TokenSet&) const = default;
};

/// "accessToken" (text) and "expiresAt" (seconds since 2001) are required; a missing or null
/// "refreshToken" means none; unknown keys are ignored.
bool fromJson(const Json& value, TokenSet& out);
/// "refreshToken" is left out when there is none.
Json toJson(const TokenSet& tokens);

}  // namespace pondrel
