#pragma once

#include "platform/secrets/MemorySecretVault.h"

#include <QCoroTask>

#include <coroutine>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace pondrel::testing {

/// A keyring in memory whose every call waits until the test answers the calls waiting at
/// that moment, so that callers overlap as they do with a real keyring. A call made while
/// others are answered waits for the next step. Counts loads and saves.
class SteppedVault final : public SecretVault {
public:
  SteppedVault() = default;
  SteppedVault(const SteppedVault&) = delete;
  SteppedVault& operator=(const SteppedVault&) = delete;
  ~SteppedVault() override {
    // A caller still waiting is answered, so that no suspended call outlives the test.
    while (!waiting_.empty())
      answerWaiting();
  }

  QCoro::Task<Answer> load(std::string service, std::string account) override {
    ++loads_;
    co_await Step{*this};
    co_return co_await memory_.load(std::move(service), std::move(account));
  }
  QCoro::Task<Answer> save(std::string service, std::string account, std::string secret) override {
    ++saves_;
    co_await Step{*this};
    co_return co_await memory_.save(std::move(service), std::move(account), std::move(secret));
  }
  QCoro::Task<Answer> remove(std::string service, std::string account) override {
    co_await Step{*this};
    co_return co_await memory_.remove(std::move(service), std::move(account));
  }

  /// Answers the calls waiting now, in the order they came.
  void answerWaiting() {
    for (std::coroutine_handle<> waiter : std::exchange(waiting_, {}))
      waiter.resume();
  }
  std::size_t waiting() const { return waiting_.size(); }
  std::size_t loads() const { return loads_; }
  std::size_t saves() const { return saves_; }
  /// What the keyring holds, for set-ups and checks that need no step.
  MemorySecretVault& memory() { return memory_; }

private:
  struct Step {
    SteppedVault& vault;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { vault.waiting_.push_back(waiter); }
    void await_resume() const noexcept {}
  };

  MemorySecretVault memory_;
  std::vector<std::coroutine_handle<>> waiting_;
  std::size_t loads_ = 0;
  std::size_t saves_ = 0;
};

}  // namespace pondrel::testing
