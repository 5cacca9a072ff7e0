/*
 * Keeps the single quick timer as JSON text under one defaults key, read back through a parse and
 * then a decode.
 */
#include "app/state/QuickTimerStore.h"

namespace pondrel {

std::optional<QuickTimer> QuickTimerStore::timer() const {
  auto stored = defaults_.text(key);
  if (!stored)
    return std::nullopt;
  auto value = json::parse(*stored);
  QuickTimer timer;
  // Either failure reads as no timer; the stored text itself is left in place.
  if (!value || !fromJson(*value, timer))
    return std::nullopt;
  return timer;
}

void QuickTimerStore::setTimer(const std::optional<QuickTimer>& timer) {
  if (!timer) {
    defaults_.remove(key);
    return;
  }
  defaults_.setText(key, toJson(*timer).dump());
}

}  // namespace pondrel
