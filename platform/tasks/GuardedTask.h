#pragma once

#include <QCoroTask>

#include <optional>

namespace pondrel {

/// The value of `task`, or none when it threw: the settings models turn a failure that is not
/// one of the service's own errors into their general sentence instead of letting it escape
/// the event loop.
template <typename T>
QCoro::Task<std::optional<T>> guarded(QCoro::Task<T> task) {
  try {
    co_return std::optional<T>(co_await std::move(task));
  } catch (...) {
    co_return std::nullopt;
  }
}

/// The same for a task without a value: false when it threw.
inline QCoro::Task<bool> guarded(QCoro::Task<void> task) {
  try {
    co_await std::move(task);
    co_return true;
  } catch (...) {
    co_return false;
  }
}

}  // namespace pondrel
