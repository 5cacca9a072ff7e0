/*
 * Toggles one snooze length in a chosen list, keeping the list ascending, without duplicates, and
 * between one and maxCount lengths.
 */
#include "core/planning/SnoozeChoices.h"

#include <algorithm>
#include <set>

namespace pondrel::SnoozeChoices {

std::vector<int> toggled(const std::vector<int>& current, int length) {
  std::set<int> lengths(current.begin(), current.end());
  bool changed = false;
  if (lengths.contains(length)) {
    if (lengths.size() > 1)
      changed = lengths.erase(length) > 0;
  } else if (lengths.size() < maxCount) {
    changed = lengths.insert(length).second;
  }
  if (changed)
    return {lengths.begin(), lengths.end()};
  // A refused toggle only sorts the input, so any duplicates in it survive: {60, 60} toggling 60
  // gives {60, 60}.
  std::vector<int> unchanged = current;
  std::sort(unchanged.begin(), unchanged.end());
  return unchanged;
}

}  // namespace pondrel::SnoozeChoices
