#include "app/accounts/KeychainTokenStore.h"

namespace pondrel::KeychainTokenStore {

AccountResult<std::optional<TokenSet>> load(SecretVault& vault, std::string_view accountID) {
  auto answer = vault.load(kService, accountID);
  if (answer.status == SecretVault::Status::failed)
    return AccountError::keyringReadFailed(answer.code);
  if (answer.status == SecretVault::Status::notFound)
    return std::optional<TokenSet>();
  auto json = json::parse(answer.secret);
  TokenSet tokens;
  if (!json || !fromJson(*json, tokens))
    return std::optional<TokenSet>();
  return std::optional<TokenSet>(std::move(tokens));
}

std::optional<AccountError> save(SecretVault& vault, const TokenSet& tokens, std::string_view accountID) {
  std::string text;
  try {
    text = toJson(tokens).dump();
  } catch (const Json::exception&) {
    // Only text that is not UTF-8 fails to encode; tokens read from JSON never are.
    return AccountError::keyringSaveFailed(-1);
  }
  auto answer = vault.save(kService, accountID, text);
  if (answer.ok())
    return std::nullopt;
  return AccountError::keyringSaveFailed(answer.code);
}

void remove(SecretVault& vault, std::string_view accountID) { vault.remove(kService, accountID); }

}  // namespace pondrel::KeychainTokenStore
