#include "app/slack/KeychainSlackStore.h"

#include "platform/secrets/SecretVault.h"

namespace pondrel {

std::optional<SlackConnection> KeychainSlackStore::load() {
  SecretVault::Answer answer = vault_.load(service_, account_);
  if (!answer.ok())
    return std::nullopt;
  return SlackConnection::fromJson(answer.secret);
}

std::optional<SlackError> KeychainSlackStore::save(const SlackConnection& connection) {
  SecretVault::Answer answer = vault_.save(service_, account_, connection.toJson());
  if (answer.ok())
    return std::nullopt;
  return SlackError::server("Could not save the sign-in to the keyring (code " + std::to_string(answer.code) + ").");
}

void KeychainSlackStore::remove() { vault_.remove(service_, account_); }

}  // namespace pondrel
