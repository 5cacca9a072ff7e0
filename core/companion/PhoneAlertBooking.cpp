#include "core/companion/PhoneAlertBooking.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace pondrel {

namespace {

std::string wholeSeconds(double seconds) {
  double whole = std::trunc(seconds);
  // Every instant a calendar can hold fits; the fallback only keeps odd input from overflowing.
  if (std::fabs(whole) < 9.2e18)
    return std::to_string(static_cast<std::int64_t>(whole));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

}  // namespace

std::string PhoneAlertBooking::key() const { return event.id + "|" + wholeSeconds(fireDate.toUnix()); }

}  // namespace pondrel
