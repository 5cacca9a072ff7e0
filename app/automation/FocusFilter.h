#pragma once

#include <functional>

namespace pondrel {

/// The rule of the active Focus filter.
struct FocusRule {
  enum class Meetings { takeOver, bannerOnly, off };
  enum class Questions { takeOver, hold };

  Meetings meetings = Meetings::takeOver;
  Questions questions = Questions::takeOver;

  bool operator==(const FocusRule&) const = default;
};

/// The Focus filter's state (`FocusFilterState`): the rule, and a callback after it changed.
class FocusFilter {
public:
  virtual ~FocusFilter() = default;

  /// Called on the main thread after a changed rule was applied.
  std::function<void()> onChange;

  virtual FocusRule rule() const = 0;
  /// Starts reading the active filter; applies it (and calls `onChange`) when it differs.
  virtual void loadCurrent() = 0;
};

}  // namespace pondrel
