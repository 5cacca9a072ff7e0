#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pondrel::ics {

/// A non-negative DURATION: whole days plus seconds.
struct Duration {
  std::int64_t days = 0;
  std::int64_t seconds = 0;
  bool operator==(const Duration&) const = default;
};

/// Reads a non-negative DURATION such as "PT1H30M" or "P1W2D".
std::optional<Duration> duration(std::string_view text);

}  // namespace pondrel::ics
