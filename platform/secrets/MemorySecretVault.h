#pragma once

#include "platform/secrets/SecretVault.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace pondrel {

/// A keyring in memory, for tests and picture jobs. It can be made to fail like a locked
/// keyring, to check that callers tell a failure from an empty keyring.
class MemorySecretVault final : public SecretVault {
public:
  Answer load(std::string_view service, std::string_view account) override;
  Answer save(std::string_view service, std::string_view account, std::string_view secret) override;
  Answer remove(std::string_view service, std::string_view account) override;

  /// While set, every operation fails with this code and reason.
  void setFailure(std::optional<std::pair<int, std::string>> failure) { failure_ = std::move(failure); }
  std::size_t count() const { return items_.size(); }

private:
  std::optional<Answer> failureAnswer() const;

  std::map<std::pair<std::string, std::string>, std::string> items_;
  std::optional<std::pair<int, std::string>> failure_;
};

}  // namespace pondrel
