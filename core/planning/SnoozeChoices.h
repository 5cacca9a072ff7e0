#pragma once

#include "core/base/Date.h"

#include <array>
#include <cstddef>
#include <vector>

/// The snooze lengths the settings offer and how the settings edit the chosen ones.
namespace pondrel::SnoozeChoices {

inline constexpr std::array<int, 5> available = {60, 120, 300, 600, 900};
/// The most lengths a takeover offers; the settings keep one to this many.
inline constexpr std::size_t maxCount = 4;

/// Adds or removes `length`, ascending and without duplicates. The last length is never
/// removed and a length beyond `maxCount` is refused; a refused request gives the input
/// sorted.
std::vector<int> toggled(const std::vector<int>& current, int length);

/// A takeover offers "until it starts" only before the meeting has begun.
inline bool offersUntilStart(Date start, Date now) { return now < start; }

}  // namespace pondrel::SnoozeChoices
