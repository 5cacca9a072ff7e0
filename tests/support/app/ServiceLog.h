#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <utility>
#include <vector>

namespace pondrel::testing {

/// What a fake service received, in order. The fake adds from the private bus's service
/// thread while the test reads from its own, so every access holds the lock.
template <typename T>
class ServiceLog {
public:
  void add(T entry) {
    QMutexLocker lock(&mutex_);
    entries_.push_back(std::move(entry));
  }

  /// A copy of everything added so far.
  std::vector<T> all() const {
    QMutexLocker lock(&mutex_);
    return entries_;
  }

private:
  mutable QMutex mutex_;
  std::vector<T> entries_;
};

}  // namespace pondrel::testing
