/*
 * Reads the three token keys through one chained reader, then answers whether the reader is still
 * ok.
 */
#include "platform/network/OAuthTokens.h"

namespace pondrel {

bool readOAuthTokens(JsonObjectReader& reader, OAuthTokens& tokens) {
  reader.read("access_token", tokens.accessToken)
      .read("refresh_token", tokens.refreshToken)
      .read("expires_in", tokens.expiresIn);
  return reader.ok();
}

}  // namespace pondrel
