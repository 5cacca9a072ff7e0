#include "platform/secrets/MemorySecretVault.h"

namespace pondrel {

std::optional<SecretVault::Answer> MemorySecretVault::failureAnswer() const {
  if (!failure_)
    return std::nullopt;
  return Answer::failure(failure_->first, failure_->second);
}

SecretVault::Answer MemorySecretVault::load(std::string_view service, std::string_view account) {
  if (auto failure = failureAnswer())
    return *failure;
  auto found = items_.find({std::string(service), std::string(account)});
  if (found == items_.end())
    return Answer::missing();
  return Answer::success(found->second);
}

SecretVault::Answer MemorySecretVault::save(std::string_view service, std::string_view account, std::string_view secret) {
  if (auto failure = failureAnswer())
    return *failure;
  items_[{std::string(service), std::string(account)}] = std::string(secret);
  return Answer::success();
}

SecretVault::Answer MemorySecretVault::remove(std::string_view service, std::string_view account) {
  if (auto failure = failureAnswer())
    return *failure;
  bool erased = items_.erase({std::string(service), std::string(account)}) > 0;
  return erased ? Answer::success() : Answer::missing();
}

}  // namespace pondrel
