#pragma once

#include "app/accounts/AccountError.h"

#include <cassert>
#include <utility>
#include <variant>

namespace pondrel {

/// The value of an account operation, or the `AccountError` it failed with. Account work
/// reports failures as values, so they travel through coroutines and callbacks unchanged.
template <typename T>
class AccountResult {
public:
  AccountResult() = default;
  AccountResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  AccountResult(AccountError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  const AccountError& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

  bool operator==(const AccountResult&) const = default;

private:
  std::variant<T, AccountError> state_;
};

}  // namespace pondrel
