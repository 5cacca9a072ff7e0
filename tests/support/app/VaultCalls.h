#pragma once

#include "platform/secrets/SecretVault.h"

#include <QCoroTask>

#include <string>
#include <string_view>

// A keyring call run to its answer, for checks and set-ups that need it before going on.
namespace pondrel::testing {

inline SecretVault::Answer loaded(SecretVault& vault, std::string_view service, std::string_view account) {
  return QCoro::waitFor(vault.load(std::string(service), std::string(account)));
}

inline SecretVault::Answer saved(SecretVault& vault, std::string_view service, std::string_view account,
                                 std::string_view secret) {
  return QCoro::waitFor(vault.save(std::string(service), std::string(account), std::string(secret)));
}

inline SecretVault::Answer removed(SecretVault& vault, std::string_view service, std::string_view account) {
  return QCoro::waitFor(vault.remove(std::string(service), std::string(account)));
}

}  // namespace pondrel::testing
