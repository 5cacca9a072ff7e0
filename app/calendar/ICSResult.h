#pragma once

#include "app/calendar/ICSSubscriptionError.h"

#include <cassert>
#include <utility>
#include <variant>

namespace pondrel {

/// The value of a calendar-link operation, or the `ICSSubscriptionError` it failed with, so
/// that failures travel through coroutines as values.
template <typename T>
class ICSResult {
public:
  ICSResult() = default;
  ICSResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  ICSResult(ICSSubscriptionError error) : state_(std::in_place_index<1>, std::move(error)) {}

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
  const ICSSubscriptionError& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

  bool operator==(const ICSResult&) const = default;

private:
  std::variant<T, ICSSubscriptionError> state_;
};

}  // namespace pondrel
