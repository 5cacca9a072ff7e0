/*
 * Tests saveTokens, loadTokens and removeTokens over an in-memory vault. Each account's tokens are
 * one JSON item under the "com.pondrel.mac.tokens" service, keyed by the account id. The support
 * helpers loaded and saved read or plant the raw item text. Loading has three outcomes: the
 * tokens, success with no tokens for an absent or damaged item, and an error when the vault itself
 * fails.
 */
#include "app/accounts/KeychainTokenStore.h"
#include "platform/secrets/MemorySecretVault.h"
#include "support/app/TokenCalls.h"
#include "support/app/VaultCalls.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

constexpr std::string_view kAccount = "google:ann@example.com";

}  // namespace

// Saving again replaces the one item, so the count stays at one. A missing refresh token leaves
// the key out of the JSON, and after removal a load succeeds with no tokens.
TEST(KeychainTokenStore, SavesAndLoadsTheTokensOfOneAccount) {
  MemorySecretVault vault;
  TokenSet tokens{"access", "refresh", Date{60}};
  EXPECT_TRUE(saveTokens(vault, tokens, kAccount));

  auto stored = pondrel::testing::loaded(vault, "com.pondrel.mac.tokens", kAccount);
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*json::parse(stored.secret),
            Json::parse(R"({"accessToken":"access","refreshToken":"refresh","expiresAt":60})"));

  auto loaded = loadTokens(vault, kAccount);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.value(), tokens);

  TokenSet renewed{"access2", std::nullopt, Date{120.5}};
  EXPECT_TRUE(saveTokens(vault, renewed, kAccount));
  EXPECT_EQ(vault.count(), 1u);
  EXPECT_FALSE(json::parse(pondrel::testing::loaded(vault, "com.pondrel.mac.tokens", kAccount).secret)
                   ->contains("refreshToken"));
  EXPECT_EQ(loadTokens(vault, kAccount).value(), renewed);

  removeTokens(vault, kAccount);
  EXPECT_EQ(loadTokens(vault, kAccount).value(), std::nullopt);
}

// Each damaged item (not JSON, not an object, no access token, no expiry, or a field of the wrong
// type) loads as no tokens rather than as an error.
TEST(KeychainTokenStore, DamagedItemsLoadAsNoTokens) {
  const char* damaged[] = {
      "not json",
      "[]",
      R"({"expiresAt":60})",
      R"({"accessToken":"a"})",
      R"({"accessToken":"a","expiresAt":"60"})",
      R"({"accessToken":"a","refreshToken":5,"expiresAt":60})",
  };
  for (const char* value : damaged) {
    MemorySecretVault vault;
    pondrel::testing::saved(vault, "com.pondrel.mac.tokens", kAccount, value);
    auto loaded = loadTokens(vault, kAccount);
    ASSERT_TRUE(loaded.ok()) << value;
    EXPECT_EQ(loaded.value(), std::nullopt) << value;
  }

  // Key order does not matter, a null refresh token reads as absent and unknown keys are ignored.
  MemorySecretVault vault;
  pondrel::testing::saved(vault, "com.pondrel.mac.tokens", kAccount,
                          R"({"expiresAt":1.5,"refreshToken":null,"accessToken":"a","more":[]})");
  EXPECT_EQ(loadTokens(vault, kAccount).value(), (TokenSet{"a", std::nullopt, Date{1.5}}));
}

// Once the vault fails, both reading and saving return keyring errors that carry the vault's code
// in their text, so callers can tell a broken keyring from one that is empty.
TEST(KeychainTokenStore, AFailingKeyringIsAnErrorNotAnEmptyKeyring) {
  MemorySecretVault vault;
  saveTokens(vault, TokenSet{"a", "r", Date{0}}, kAccount);
  vault.setFailure(std::pair{2, std::string("Cannot autolaunch D-Bus")});

  auto loaded = loadTokens(vault, kAccount);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), AccountError::keyringReadFailed(2));
  EXPECT_EQ(loaded.error().text(), "Could not read the sign-in from the keyring (code 2).");
  EXPECT_TRUE(loaded.error().isKeyring());

  auto saved = saveTokens(vault, TokenSet{"b", std::nullopt, Date{0}}, kAccount);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text(), "Could not save the sign-in to the keyring (code 2).");
  EXPECT_TRUE(saved.error().isKeyring());
}
