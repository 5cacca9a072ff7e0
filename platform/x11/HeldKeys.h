#pragma once

#include <cstdint>
#include <map>
#include <set>

namespace pondrel {

/// Tells the first press of a key from the presses that holding it repeats. A server with
/// detectable auto-repeat sends more presses without releases; one without sends a release
/// and a press with the very same time for each repeat. Both count as held.
class HeldKeys {
public:
  /// Whether this press starts a new hold of the key.
  bool press(std::uint8_t keycode, std::uint32_t time) {
    auto released = releasedAt_.find(keycode);
    bool repeat = held_.contains(keycode) || (released != releasedAt_.end() && released->second == time);
    held_.insert(keycode);
    return !repeat;
  }

  void release(std::uint8_t keycode, std::uint32_t time) {
    held_.erase(keycode);
    releasedAt_[keycode] = time;
  }

  /// Forgets the keys held now, as when their grabs go away before the release arrives.
  void clear() { held_.clear(); }

private:
  std::set<std::uint8_t> held_;
  std::map<std::uint8_t, std::uint32_t> releasedAt_;
};

}  // namespace pondrel
