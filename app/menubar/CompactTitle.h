#pragma once

#include <functional>

namespace pondrel {

/// Whether the tray item hides its text to stay in sight. Where a long text would push
/// the item out of view, a check shortly after a redraw switches to the symbol alone; 20
/// refresh ticks later, or when the screens change, the full text is tried again. The
/// question "is the item out of sight" comes from the injected geometry: Linux tray hosts
/// always keep their items in view, so the production geometry never reports it and the
/// item never becomes compact there.
class CompactTitle {
public:
  static constexpr int kTicksBeforeRetry = 20;
  static constexpr int kCheckDelayMilliseconds = 600;

  explicit CompactTitle(std::function<bool()> itemIsHidden = {}) : itemIsHidden_(std::move(itemIsHidden)) {}

  bool isCompact() const { return compact_; }
  bool isCheckPending() const { return checkPending_; }

  /// After a redraw with a non-empty title: answers whether a check should be scheduled
  /// (at most one is pending at a time).
  bool requestCheck();
  /// The scheduled check; answers whether the item became compact (and needs a redraw).
  bool check(bool titleShown);
  /// One tick of the refresh timer; the caller redraws afterwards in every case.
  void tick();
  /// The screens changed: the full text is tried again.
  void screensChanged();

private:
  std::function<bool()> itemIsHidden_;
  bool compact_ = false;
  bool checkPending_ = false;
  int ticksSinceCompact_ = 0;
};

}  // namespace pondrel
