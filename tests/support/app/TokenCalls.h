/*
 * Wraps the keychain token store's coroutine calls in QCoro::waitFor, so a test gets each answer
 * synchronously before going on.
 */
#pragma once

#include "app/accounts/KeychainTokenStore.h"

#include <QCoroTask>

#include <string>
#include <string_view>

// The token store's calls run to their answer, for checks and set-ups.
namespace pondrel::testing {

// waitFor runs an event loop until the task ends, so other queued events may run meanwhile.
inline AccountResult<std::optional<TokenSet>> loadTokens(SecretVault& vault, std::string_view accountID) {
  return QCoro::waitFor(KeychainTokenStore::load(vault, std::string(accountID)));
}

inline Result<Done, AccountError> saveTokens(SecretVault& vault, const TokenSet& tokens, std::string_view accountID) {
  return QCoro::waitFor(KeychainTokenStore::save(vault, tokens, std::string(accountID)));
}

inline bool removeTokens(SecretVault& vault, std::string_view accountID) {
  return QCoro::waitFor(KeychainTokenStore::remove(vault, std::string(accountID)));
}

}  // namespace pondrel::testing
