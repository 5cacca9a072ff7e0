#pragma once

#include "app/accounts/AccountResult.h"
#include "app/accounts/TokenSet.h"
#include "platform/secrets/SecretVault.h"

#include <QCoroTask>

#include <optional>
#include <string_view>

/// The OAuth tokens of each connected calendar account: one keyring item per account, named
/// by the service "com.pondrel.mac.tokens" and the account id, holding the UTF-8 JSON text of
/// the account's `TokenSet`. Nowhere else.
namespace pondrel::KeychainTokenStore {

inline constexpr std::string_view kService = "com.pondrel.mac.tokens";

/// The account's tokens. None when there is no item or its value does not read (both mean
/// the account has to be connected again); an error when the keyring itself could not answer
/// (locked, missing), which is a passing failure and no reason to drop the sign-in.
QCoro::Task<AccountResult<std::optional<TokenSet>>> load(SecretVault& vault, std::string accountID);

/// Adds or replaces the account's item. A keyring failure gives "Could not save the sign-in
/// to the keyring (code N)." with the keyring's code.
QCoro::Task<Result<Done, AccountError>> save(SecretVault& vault, TokenSet tokens, std::string accountID);

/// Deletes the account's item; whether there was one is ignored. False when the keyring did
/// not answer.
QCoro::Task<bool> remove(SecretVault& vault, std::string accountID);

}  // namespace pondrel::KeychainTokenStore
