#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <functional>

namespace pondrel::testing {

/// Runs the event loop until `done` holds; false if it still does not after a generous
/// safety limit, which only a broken test ever reaches, or after `limitMs` where a test
/// needs a thing to come before another that would come by itself.
inline bool processEventsUntil(const std::function<bool()>& done, int limitMs = 30'000) {
  QDeadlineTimer limit(limitMs);
  while (!done()) {
    if (limit.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

/// Runs the event loop for `span`, letting events arrive for checks that nothing (more) comes.
inline void processEventsFor(std::chrono::milliseconds span) {
  QDeadlineTimer end(span);
  processEventsUntil([&] { return end.hasExpired(); });
}

}  // namespace pondrel::testing
