/*
 * Turns the system clock's fractional seconds since the Unix epoch into a Date.
 */
#include "platform/system/SystemClock.h"

#include <chrono>

namespace pondrel::SystemClock {

Date now() {
  using namespace std::chrono;
  double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return Date::fromUnix(unixSeconds);
}

}  // namespace pondrel::SystemClock
