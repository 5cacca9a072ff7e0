/*
 * Converts a `TokenSet` to and from the JSON object kept in the keyring.
 */
#include "app/accounts/TokenSet.h"

namespace pondrel {

bool fromJson(const Json& value, TokenSet& out) {
  TokenSet tokens;
  JsonObjectReader reader(value);
  // "refreshToken" is read as optional, while the other two keys are required. The values go into
  // a local copy, so a failed read leaves `out` unchanged.
  reader.require("accessToken", tokens.accessToken)
      .read("refreshToken", tokens.refreshToken)
      .require("expiresAt", tokens.expiresAt);
  if (!reader.ok())
    return false;
  out = std::move(tokens);
  return true;
}

Json toJson(const TokenSet& tokens) {
  Json object{{"accessToken", tokens.accessToken}};
  if (tokens.refreshToken)
    object["refreshToken"] = *tokens.refreshToken;
  object["expiresAt"] = toJson(tokens.expiresAt);
  return object;
}

}  // namespace pondrel
