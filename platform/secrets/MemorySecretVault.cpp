/*
 * An in-memory keyring. Each call first passes a gate that, while the vault is held, queues the
 * call's coroutine handle; releasing the hold resumes the queued calls in arrival order. Each call
 * then counts itself, checks the configured failure and reads or changes the map keyed by service
 * and account.
 */
#include "platform/secrets/MemorySecretVault.h"

namespace pondrel {

/// Suspends a call while the vault is held.
struct MemorySecretVault::Gate {
  MemorySecretVault& vault;
  bool await_ready() const noexcept { return !vault.held_; }
  void await_suspend(std::coroutine_handle<> waiter) { vault.waiting_.push_back(waiter); }
  void await_resume() const noexcept {}
};

MemorySecretVault::~MemorySecretVault() {
  // Whoever still waits is answered with a failure while the vault is still whole.
  failure_ = std::pair{-1, std::string("The keyring went away.")};
  savesOnly_ = false;
  setHeld(false);
}

MemorySecretVault::Gate MemorySecretVault::pass() { return Gate{*this}; }

void MemorySecretVault::setHeld(bool held) {
  held_ = held;
  if (held_)
    return;
  // The queue is swapped out before resuming, so a resumed call that holds the vault again queues
  // into a fresh vector instead of the one being walked.
  for (std::coroutine_handle<> waiter : std::exchange(waiting_, {}))
    waiter.resume();
}

std::optional<std::string> MemorySecretVault::stored(const std::string& service, const std::string& account) const {
  auto found = items_.find({service, account});
  if (found == items_.end())
    return std::nullopt;
  return found->second;
}

std::optional<SecretVault::Answer> MemorySecretVault::failureAnswer(bool save) const {
  if (!failure_ || (savesOnly_ && !save))
    return std::nullopt;
  return Answer::failure(failure_->first, failure_->second);
}

QCoro::Task<SecretVault::Answer> MemorySecretVault::load(std::string service, std::string account) {
  co_await pass();
  // Counted only after the gate, so calls still waiting while the vault is held do not show in
  // calls().
  ++calls_;
  if (auto failure = failureAnswer())
    co_return *failure;
  auto found = items_.find({service, account});
  if (found == items_.end())
    co_return Answer::missing();
  co_return Answer::success(found->second);
}

QCoro::Task<SecretVault::Answer> MemorySecretVault::save(std::string service, std::string account, std::string secret) {
  co_await pass();
  ++calls_;
  if (auto failure = failureAnswer(true))
    co_return *failure;
  items_[{std::move(service), std::move(account)}] = std::move(secret);
  co_return Answer::success();
}

QCoro::Task<SecretVault::Answer> MemorySecretVault::remove(std::string service, std::string account) {
  co_await pass();
  ++calls_;
  if (auto failure = failureAnswer())
    co_return *failure;
  bool erased = items_.erase({service, account}) > 0;
  co_return erased ? Answer::success() : Answer::missing();
}

}  // namespace pondrel
