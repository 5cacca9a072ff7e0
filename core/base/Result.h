#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace pondrel {

/// The value of an operation that yields nothing but can fail: `Result<Done, E>` is
/// default-constructed as a success. (Not `std::monostate`: the coroutine promise of the task
/// library keeps its own monostate for "no result yet".)
struct Done {
  bool operator==(const Done&) const = default;
};

/// The value of an operation, or the error `E` it failed with, so that failures travel
/// through coroutines and callbacks as values.
template <typename T, typename E>
class Result {
public:
  Result() = default;
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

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
  const E& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

  bool operator==(const Result&) const = default;

private:
  std::variant<T, E> state_;
};

}  // namespace pondrel
