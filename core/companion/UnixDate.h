#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"

#include <cmath>
#include <cstdint>

namespace pondrel {

/// A date as the companion files and messages hold it: seconds since 1970.
struct UnixDate {
  Date value;
};

/// Reads a finite number of seconds since 1970.
inline bool fromJson(const Json& json, UnixDate& out) {
  double seconds = 0;
  if (!pondrel::fromJson(json, seconds) || !std::isfinite(seconds))
    return false;
  out.value = Date::fromUnix(seconds);
  return true;
}

/// Seconds since 1970, written as a whole number where the date falls on a whole second that a
/// double holds exactly.
template <class JsonType = Json>
JsonType unixJson(Date date) {
  double seconds = date.toUnix();
  if (std::trunc(seconds) == seconds && std::fabs(seconds) < 9007199254740992.0)
    return static_cast<std::int64_t>(seconds);
  return seconds;
}

}  // namespace pondrel
