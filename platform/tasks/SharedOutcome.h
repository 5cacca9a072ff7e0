#pragma once

#include <QCoreApplication>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pondrel {

/// One outcome that any number of coroutines wait for: the first `set` hands it to every
/// waiter (each gets its own copy) and to every later one. Waiters resume from the event
/// loop, never inside `set`, so whoever sets it finishes its own step first. Shared by
/// pointer: a waiter keeps it alive until it has resumed. Main thread.
template <typename T>
class SharedOutcome : public std::enable_shared_from_this<SharedOutcome<T>> {
public:
  static std::shared_ptr<SharedOutcome> make() { return std::shared_ptr<SharedOutcome>(new SharedOutcome()); }

  bool isSet() const { return value_.has_value(); }
  const std::optional<T>& value() const { return value_; }

  /// Only the first call counts; false for every later one.
  bool set(T value) {
    if (value_)
      return false;
    value_ = std::move(value);
    for (std::coroutine_handle<> waiter : std::exchange(waiters_, {}))
      resumeLater(waiter);
    return true;
  }

  /// co_await this to get the outcome.
  auto wait() {
    struct Awaiter {
      std::shared_ptr<SharedOutcome> outcome;
      bool await_ready() const noexcept { return outcome->value_.has_value(); }
      void await_suspend(std::coroutine_handle<> waiter) { outcome->waiters_.push_back(waiter); }
      T await_resume() const { return *outcome->value_; }
    };
    return Awaiter{this->shared_from_this()};
  }

private:
  SharedOutcome() = default;

  static void resumeLater(std::coroutine_handle<> waiter) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
      waiter.resume();
      return;
    }
    QMetaObject::invokeMethod(
        application, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
  }

  std::optional<T> value_;
  std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace pondrel
