/*
 * Keeps this computer's device id and device token in the keyring and the signed-in address in the
 * defaults, and runs sign-in, sign-out and sends through the account server. `deviceID()` loads
 * the id or makes one and caches it in `deviceID_`. `signIn` needs that id and stores the returned
 * token. `signOut` and `sendToPhones` read the token fresh from the keyring on each call.
 * `onChange` fires after a sign-in or sign-out.
 */
#include "app/account/DeviceAccountStore.h"

#include "platform/system/Defaults.h"

#include <QDebug>
#include <QUuid>

namespace pondrel {

namespace {

void logKeyringFailure(std::string_view what, const SecretVault::Answer& answer) {
  // The keyring's own code and reason never hold the secret.
  qWarning().noquote() << QString::fromUtf8(what.data(), qsizetype(what.size())) << "(keyring error"
                       << answer.code << QString::fromStdString(answer.reason) + ")";
}

}  // namespace

DeviceAccountStore::DeviceAccountStore(SecretVault& vault, Defaults& defaults, AccountServing& api,
                                       std::string platform)
    : vault_(vault), defaults_(defaults), api_(api), platform_(std::move(platform)) {
  // Loads or makes the id early; the result is dropped, and a keyring failure leaves `deviceID_`
  // empty, so the next call tries again.
  deviceID();
}

std::optional<std::string> DeviceAccountStore::deviceID() {
  if (deviceID_)
    return deviceID_;
  SecretVault::Answer stored = vault_.load(service, deviceIDEntry);
  if (stored.ok() && !stored.secret.empty()) {
    deviceID_ = stored.secret;
    return deviceID_;
  }
  // Only a failed keyring stops here; a missing entry, or an empty stored one, falls through and
  // gets a new id.
  if (stored.status == SecretVault::Status::failed) {
    logKeyringFailure("The device id could not be read", stored);
    return std::nullopt;
  }
  // A UUID without braces and in upper case, with five hyphen-joined hex groups.
  std::string made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
  SecretVault::Answer saved = vault_.save(service, deviceIDEntry, made);
  if (!saved.ok()) {
    // An id that is not kept would make this computer a new device on every start.
    logKeyringFailure("A new device id could not be stored", saved);
    return std::nullopt;
  }
  deviceID_ = std::move(made);
  return deviceID_;
}

SecretVault::Answer DeviceAccountStore::deviceToken() {
  SecretVault::Answer answer = vault_.load(service, tokenEntry);
  // An empty stored token counts as signed out, so `isSignedIn` and the sends treat it like no
  // entry.
  if (answer.ok() && answer.secret.empty())
    return SecretVault::Answer::missing();
  return answer;
}

std::optional<std::string> DeviceAccountStore::email() const { return defaults_.text(emailKey); }

QCoro::Task<AccountServerResult<AccountServerDone>> DeviceAccountStore::signIn(std::string email, std::string code) {
  auto id = deviceID();
  if (!id)
    co_return AccountServerError::keyring;
  auto answer = co_await api_.signIn(email, std::move(code), *id, platform_);
  if (!answer)
    co_return answer.error();
  const auto& token = answer.value().deviceToken;
  // A success answer that lacks a usable token is reported as a network failure, and nothing is
  // stored.
  if (!token || token->empty())
    co_return AccountServerError::network;

  SecretVault::Answer saved = vault_.save(service, tokenEntry, *token);
  if (!saved.ok()) {
    logKeyringFailure("The device token could not be stored", saved);
    // A token nobody keeps would stay signed in on the server for good.
    co_await api_.signOut(*token);
    co_return AccountServerError::keyring;
  }
  // The address is written only once the token is safely kept, so address and token appear
  // together.
  defaults_.setText(emailKey, email);
  changed();
  co_return AccountServerDone{};
}

QCoro::Task<void> DeviceAccountStore::signOut() {
  SecretVault::Answer token = deviceToken();
  // The server sign-out is attempted only when a token could be read; the local sign-in is
  // forgotten either way.
  if (token.ok())
    co_await api_.signOut(token.secret);
  clear();
  changed();
}

QCoro::Task<AccountServerResult<int>> DeviceAccountStore::sendToPhones(std::string sealed, std::string kind,
                                                                      std::optional<std::string> collapseID) {
  SecretVault::Answer token = deviceToken();
  // Signed out or unreadable keyring: zero phones reached and no request made.
  if (!token.ok())
    co_return 0;
  co_return co_await api_.sendToPhones(token.secret, std::move(sealed), std::move(kind), std::move(collapseID));
}

void DeviceAccountStore::clear() {
  SecretVault::Answer removed = vault_.remove(service, tokenEntry);
  // A missing entry is not an error here; only a keyring failure is logged, and the address is
  // removed regardless.
  if (removed.status == SecretVault::Status::failed)
    logKeyringFailure("The device token could not be removed", removed);
  defaults_.remove(emailKey);
}

void DeviceAccountStore::changed() {
  if (onChange)
    onChange();
}

}  // namespace pondrel
