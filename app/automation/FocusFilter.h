#pragma once

#include "core/model/FocusRule.h"

#include <functional>

namespace pondrel {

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
