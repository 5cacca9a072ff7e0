#pragma once

#include "platform/secrets/SecretVault.h"

#include <coroutine>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pondrel {

/// A keyring in memory, for tests and picture jobs. It answers at once. It can be made to
/// fail like a locked keyring, to check that callers tell a failure from an empty keyring, and
/// to hold every call unanswered like a keyring whose unlock prompt nobody answers.
class MemorySecretVault final : public SecretVault {
public:
  MemorySecretVault() = default;
  ~MemorySecretVault() override;
  MemorySecretVault(const MemorySecretVault&) = delete;
  MemorySecretVault& operator=(const MemorySecretVault&) = delete;

  QCoro::Task<Answer> load(std::string service, std::string account) override;
  QCoro::Task<Answer> save(std::string service, std::string account, std::string secret) override;
  QCoro::Task<Answer> remove(std::string service, std::string account) override;

  /// While set, every operation (or with `savesOnly`, every save) fails with this code and
  /// reason.
  void setFailure(std::optional<std::pair<int, std::string>> failure, bool savesOnly = false) {
    failure_ = std::move(failure);
    savesOnly_ = savesOnly;
  }
  /// While held, calls wait; releasing answers them in turn, as the keyring is then.
  void setHeld(bool held);
  /// Calls waiting while held.
  std::size_t waiting() const { return waiting_.size(); }

  std::size_t count() const { return items_.size(); }
  /// Puts a secret in place at once, as an earlier run would have left it.
  void put(const std::string& service, const std::string& account, std::string secret) {
    items_[{service, account}] = std::move(secret);
  }
  /// The stored secret, read directly, for checks.
  std::optional<std::string> stored(const std::string& service, const std::string& account) const;
  /// Calls answered so far, of every kind.
  std::size_t calls() const { return calls_; }

private:
  struct Gate;
  Gate pass();
  std::optional<Answer> failureAnswer(bool save = false) const;

  std::map<std::pair<std::string, std::string>, std::string> items_;
  std::optional<std::pair<int, std::string>> failure_;
  bool savesOnly_ = false;
  bool held_ = false;
  std::vector<std::coroutine_handle<>> waiting_;
  std::size_t calls_ = 0;
};

}  // namespace pondrel
