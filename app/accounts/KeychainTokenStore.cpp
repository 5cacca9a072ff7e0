/*
 * Reads, writes and deletes an account's tokens in the secret vault under one fixed service name.
 * The tokens are stored as the JSON text of a `TokenSet`; the vault's answer codes become account
 * errors or simple results.
 */
#include "app/accounts/KeychainTokenStore.h"

namespace pondrel::KeychainTokenStore {

QCoro::Task<AccountResult<std::optional<TokenSet>>> load(SecretVault& vault, std::string accountID) {
  auto answer = co_await vault.load(std::string(kService), std::move(accountID));
  if (answer.failed())
    co_return AccountError::keyringReadFailed(answer.code);
  // `notFound` is an answer, not a failure: it gives an empty optional, the same result as
  // unreadable content below.
  if (answer.status == SecretVault::Status::notFound)
    co_return std::optional<TokenSet>();
  auto json = json::parse(answer.secret);
  TokenSet tokens;
  // A value that is not JSON, or that lacks a required key, is treated as absent rather than as an
  // error.
  if (!json || !fromJson(*json, tokens))
    co_return std::optional<TokenSet>();
  co_return std::optional<TokenSet>(std::move(tokens));
}

QCoro::Task<Result<Done, AccountError>> save(SecretVault& vault, TokenSet tokens, std::string accountID) {
  std::string text;
  try {
    // When encoding fails, the keyring is never called, so no keyring code exists to report.
    text = toJson(tokens).dump();
  } catch (const Json::exception&) {
    // Only text that is not UTF-8 fails to encode; tokens read from JSON never are.
    co_return AccountError::keyringSaveFailed(-1);
  }
  auto answer = co_await vault.save(std::string(kService), std::move(accountID), std::move(text));
  if (answer.ok())
    co_return Done{};
  co_return AccountError::keyringSaveFailed(answer.code);
}

QCoro::Task<bool> remove(SecretVault& vault, std::string accountID) {
  auto answer = co_await vault.remove(std::string(kService), std::move(accountID));
  // Any answer that is not a failure counts as removed, including one that found no item.
  co_return !answer.failed();
}

}  // namespace pondrel::KeychainTokenStore
