/*
 * Keeps the Slack connection in the keyring through SecretVault, under one service and account.
 * load turns the vault's answer into an error, nothing stored, or the connection read from its
 * JSON. save writes the connection's JSON, and remove deletes the secret without looking at the
 * outcome.
 */
#include "app/slack/KeychainSlackStore.h"

#include "platform/secrets/SecretVault.h"

namespace pondrel {

QCoro::Task<SlackTokenStoring::Loaded> KeychainSlackStore::load() {
  SecretVault::Answer answer = co_await vault_.load(service_, account_);
  // failed() is checked before ok(), so a failing keyring becomes an error that carries the
  // vault's code, while any other answer that is not ok counts as nothing stored.
  if (answer.failed())
    co_return SlackError::server("Could not read the sign-in from the keyring (code " + std::to_string(answer.code) +
                                 ").");
  if (!answer.ok())
    co_return std::optional<SlackConnection>();
  co_return SlackConnection::fromJson(answer.secret);
}

QCoro::Task<Result<Done, SlackError>> KeychainSlackStore::save(SlackConnection connection) {
  SecretVault::Answer answer = co_await vault_.save(service_, account_, connection.toJson());
  if (answer.ok())
    co_return Done{};
  co_return SlackError::server("Could not save the sign-in to the keyring (code " + std::to_string(answer.code) + ").");
}

QCoro::Task<> KeychainSlackStore::remove() { co_await vault_.remove(service_, account_); }

}  // namespace pondrel
