#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace pondrel::testing {

/// Runs the event loop until `done` holds; false if it still does not after a generous
/// safety limit, which only a broken test ever reaches.
inline bool processEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer limit(30'000);
  while (!done()) {
    if (limit.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

}  // namespace pondrel::testing
