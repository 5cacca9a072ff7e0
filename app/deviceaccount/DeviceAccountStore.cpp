/*
 * Keeps this computer's account membership: it reads the device token from the keyring on first
 * need, makes and stores a device id when none exists, and signs in or out through the server.
 * Callers that overlap share one token read through tokenRead_; once the state is signedIn or
 * signedOut, deviceToken answers from memory. Each coroutine holds a QPointer to the store and
 * stops after an await if the store is gone. setState emits changed only on a real move, and
 * announce calls onChange after a finished sign-in or sign-out. A token the keyring refused stays
 * in memory marked unsaved and is offered again by refresh and sendToPhones.
 */
#include "app/deviceaccount/DeviceAccountStore.h"

#include "platform/system/Defaults.h"

#include <QDebug>
#include <QPointer>
#include <QUuid>

namespace pondrel {

namespace {

// Only the keyring's error code and reason are logged, never the secret.
void logKeyringFailure(std::string_view what, const SecretVault::Answer& answer) {
  // The keyring's own code and reason never hold the secret.
  qWarning().noquote() << QString::fromUtf8(what.data(), qsizetype(what.size())) << "(keyring error" << answer.code
                       << QString::fromStdString(answer.reason) + ")";
}

}  // namespace

DeviceAccountStore::DeviceAccountStore(SecretVault& vault, Defaults& defaults, AccountServing& api,
                                       std::string platform)
    : vault_(vault), defaults_(defaults), api_(api), platform_(std::move(platform)) {}

QCoro::Task<std::optional<std::string>> DeviceAccountStore::deviceID() {
  if (deviceID_)
    // The task moves from what it is given, so it is given a copy of the member.
    co_return std::optional<std::string>(deviceID_);
  QPointer<DeviceAccountStore> self(this);
  SecretVault::Answer stored = co_await vault_.load(std::string(service), std::string(deviceIDEntry));
  // The store may have been destroyed during the await; nothing of it is touched then.
  if (!self)
    co_return std::nullopt;
  // Another call may have set the id during the await; it is preferred so that every caller gets
  // one id.
  if (deviceID_)
    co_return std::optional<std::string>(deviceID_);
  if (stored.ok() && !stored.secret.empty()) {
    deviceID_ = stored.secret;
    co_return std::optional<std::string>(deviceID_);
  }
  // A failed read never makes a new id, since a keyring that cannot answer may still hold one.
  if (stored.failed()) {
    logKeyringFailure("The device id could not be read", stored);
    co_return std::nullopt;
  }
  // A new id is an upper-case UUID without braces.
  std::string made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
  SecretVault::Answer saved = co_await vault_.save(std::string(service), std::string(deviceIDEntry), made);
  if (!self)
    co_return std::nullopt;
  if (!saved.ok()) {
    // An id that is not kept would make this computer a new device on every start.
    logKeyringFailure("A new device id could not be stored", saved);
    co_return std::nullopt;
  }
  // If another call kept an id meanwhile, the member keeps that one.
  if (!deviceID_)
    deviceID_ = std::move(made);
  co_return std::optional<std::string>(deviceID_);
}

QCoro::Task<SecretVault::Answer> DeviceAccountStore::deviceToken() {
  // A known state is answered from memory without asking the keyring.
  if (state_ == State::signedIn)
    co_return SecretVault::Answer::success(token_);
  if (state_ == State::signedOut)
    co_return SecretVault::Answer::missing();
  // Covers unknown and keyringFailed, so a failed read is tried again here.
  std::shared_ptr<TokenOutcome> outcome = sharedTokenRead();
  co_return co_await outcome->wait();
}

std::shared_ptr<DeviceAccountStore::TokenOutcome> DeviceAccountStore::sharedTokenRead() {
  if (tokenRead_)
    return tokenRead_;
  auto outcome = TokenOutcome::make();
  // Stored before runTokenRead starts, because that read may finish synchronously and reset
  // tokenRead_; with the order swapped, a finished read would stay cached.
  tokenRead_ = outcome;
  // Runs on by itself, and may be done before it returns; its answer reaches the callers
  // through `outcome`.
  runTokenRead(outcome);
  return outcome;
}

QCoro::Task<> DeviceAccountStore::runTokenRead(std::shared_ptr<TokenOutcome> outcome) {
  QPointer<DeviceAccountStore> self(this);
  SecretVault::Answer answer = co_await readToken();
  // Resets only its own read, and only while the store exists.
  if (self && tokenRead_ == outcome)
    tokenRead_.reset();
  outcome->set(std::move(answer));
}

QCoro::Task<SecretVault::Answer> DeviceAccountStore::readToken() {
  QPointer<DeviceAccountStore> self(this);
  SecretVault::Answer answer = co_await vault_.load(std::string(service), std::string(tokenEntry));
  if (!self)
    co_return answer;
  // An empty stored secret counts as missing, so the device is taken as signed out.
  if (answer.ok() && answer.secret.empty())
    answer = SecretVault::Answer::missing();
  // A sign-in or sign-out while the keyring was read knows better.
  if (state_ == State::signedIn || state_ == State::signedOut)
    co_return co_await deviceToken();
  if (answer.failed()) {
    logKeyringFailure("The device token could not be read", answer);
    // keyringFailed is not answered from memory, so the next deviceToken reads again.
    setState(State::keyringFailed);
  } else if (answer.ok()) {
    token_ = answer.secret;
    setState(State::signedIn);
  } else {
    setState(State::signedOut);
  }
  co_return answer;
}

QCoro::Task<DeviceAccountStore::State> DeviceAccountStore::refresh() {
  QPointer<DeviceAccountStore> self(this);
  co_await deviceToken();
  // After the read, a token marked unsaved is offered to the keyring again.
  if (self && tokenUnsaved_)
    co_await keepToken();
  co_return self ? state_ : State::unknown;
}

QCoro::Task<void> DeviceAccountStore::keepToken() {
  QPointer<DeviceAccountStore> self(this);
  // A copy, so that after the await a sign-in with a different token can be detected.
  const std::string token = token_;
  SecretVault::Answer saved = co_await vault_.save(std::string(service), std::string(tokenEntry), token);
  // A sign-out or another sign-in meanwhile has its own token, or none.
  if (!self || state_ != State::signedIn || token_ != token)
    co_return;
  if (!saved.ok())
    logKeyringFailure("The device token could not be stored", saved);
  // Emits only when the unsaved flag actually flips.
  if (tokenUnsaved_ == !saved.ok())
    co_return;
  tokenUnsaved_ = !saved.ok();
  emit changed();
}

std::optional<std::string> DeviceAccountStore::email() const { return defaults_.text(emailKey); }

QCoro::Task<AccountServerResult<Done>> DeviceAccountStore::signIn(std::string email, std::string code) {
  QPointer<DeviceAccountStore> self(this);
  auto id = co_await deviceID();
  // A sign-in needs the device id first; without it the keyring error is returned and the server
  // is not called.
  if (!self || !id)
    co_return AccountServerError::keyring;
  auto answer = co_await api_.signIn(email, std::move(code), *id, platform_);
  if (!self)
    co_return AccountServerError::network;
  if (!answer)
    co_return answer.error();
  const std::string token = answer.value().deviceToken.value_or("");
  // A missing or empty token is reported as network, and nothing is stored.
  if (token.empty())
    co_return AccountServerError::network;

  defaults_.setText(emailKey, email);
  token_ = token;
  tokenUnsaved_ = true;
  // State moves to signedIn, and changed is emitted, before the keyring save; keepToken clears the
  // unsaved flag only if the save succeeds.
  setState(State::signedIn);
  co_await keepToken();
  if (!self)
    co_return Done{};
  announce();
  co_return Done{};
}

QCoro::Task<void> DeviceAccountStore::signOut() {
  QPointer<DeviceAccountStore> self(this);
  SecretVault::Answer token = co_await deviceToken();
  if (!self)
    co_return;
  // The server is told only when a token is known; its answer is ignored, and clear follows either
  // way.
  if (token.ok())
    co_await api_.signOut(token.secret);
  if (!self)
    co_return;
  co_await clear();
  if (!self)
    co_return;
  announce();
}

QCoro::Task<AccountServerResult<int>> DeviceAccountStore::sendToPhones(std::string sealed, std::string kind,
                                                                       std::optional<std::string> collapseID) {
  QPointer<DeviceAccountStore> self(this);
  SecretVault::Answer token = co_await deviceToken();
  if (!self || !token.ok())
    co_return 0;
  // Offered to the keyring again without holding up the message.
  if (tokenUnsaved_)
    QCoro::connect(keepToken(), this, [] {});
  co_return co_await api_.sendToPhones(token.secret, std::move(sealed), std::move(kind), std::move(collapseID));
}

QCoro::Task<void> DeviceAccountStore::clear() {
  // Signed out here at once, whatever the keyring does with the removal.
  token_.clear();
  // Everything here is reset before the keyring removal is awaited, so the state is already
  // signedOut while it runs.
  tokenUnsaved_ = false;
  defaults_.remove(emailKey);
  setState(State::signedOut);
  QPointer<DeviceAccountStore> self(this);
  SecretVault::Answer removed = co_await vault_.remove(std::string(service), std::string(tokenEntry));
  if (self && removed.failed())
    logKeyringFailure("The device token could not be removed", removed);
}

void DeviceAccountStore::setState(State state) {
  // Setting the same state again emits nothing.
  if (state_ == state)
    return;
  state_ = state;
  emit changed();
}

void DeviceAccountStore::announce() {
  if (onChange)
    onChange();
}

}  // namespace pondrel
