/*
 * Feeds JSON token answers to readOAuthTokens and checks both its result and the reader's ok
 * state. Missing keys, and an access_token set to null, leave fields empty but still read; a key
 * of the wrong type or a top-level array fails the whole read. Unrelated keys such as token_type
 * and error are ignored.
 */
#include "platform/network/OAuthTokens.h"

#include <gtest/gtest.h>

#include <string>

namespace pondrel {
namespace {

// One answer and the fields expected from it; the fields are checked only when readable is true.
struct TokenCase {
  std::string answer;
  bool readable;
  std::optional<std::string> accessToken;
  std::optional<std::string> refreshToken;
  std::optional<double> expiresIn;
};

TEST(OAuthTokens, ReadsTheTokenKeysAndFailsOnOneOfTheWrongType) {
  const TokenCase cases[] = {
      {R"({"access_token":"a","refresh_token":"r","expires_in":3599,"token_type":"Bearer"})", true, "a", "r", 3599},
      {R"({"access_token":"a"})", true, "a", std::nullopt, std::nullopt},
      {R"({"access_token":null,"error":"invalid_grant"})", true, std::nullopt, std::nullopt, std::nullopt},
      {R"({"access_token":"a","expires_in":"3600"})", false, {}, {}, {}},
      {R"({"access_token":42})", false, {}, {}, {}},
      {R"({"refresh_token":["r"]})", false, {}, {}, {}},
      {R"(["access_token"])", false, {}, {}, {}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.answer);
    auto json = json::parse(c.answer);
    ASSERT_TRUE(json);
    JsonObjectReader reader(*json);
    OAuthTokens tokens;
    ASSERT_EQ(readOAuthTokens(reader, tokens), c.readable);
    EXPECT_EQ(reader.ok(), c.readable);
    if (!c.readable)
      continue;
    EXPECT_EQ(tokens.accessToken, c.accessToken);
    EXPECT_EQ(tokens.refreshToken, c.refreshToken);
    EXPECT_EQ(tokens.expiresIn, c.expiresIn);
  }
}

}  // namespace
}  // namespace pondrel
