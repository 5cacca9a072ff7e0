/*
 * Keeps the compact state. requestCheck lets only one check be pending at a time. check goes
 * compact only when a shown title's item is reported hidden, and never without a geometry
 * callback. Ticks or screen changes undo it.
 */
#include "app/menubar/CompactTitle.h"

namespace pondrel {

bool CompactTitle::requestCheck() {
  if (checkPending_)
    return false;
  checkPending_ = true;
  return true;
}

bool CompactTitle::check(bool titleShown) {
  checkPending_ = false;
  if (compact_ || !titleShown || !itemIsHidden_ || !itemIsHidden_())
    return false;
  compact_ = true;
  ticksSinceCompact_ = 0;
  return true;
}

void CompactTitle::tick() {
  if (!compact_)
    return;
  if (++ticksSinceCompact_ >= kTicksBeforeRetry)
    compact_ = false;
}

void CompactTitle::screensChanged() { compact_ = false; }

}  // namespace pondrel
