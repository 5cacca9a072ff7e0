#pragma once

#include "app/automation/FocusFilter.h"

namespace pondrel {

/// The Focus filter's state for the whole run. The rule is never stored: each launch starts
/// with meetings and questions taking over. No Linux desktop keeps a Focus filter of its
/// own, so `loadCurrent()` finds none and the launch rule stays until something applies one
/// (the FocusFilter1 D-Bus interface). Main thread.
class FocusFilterState final : public FocusFilter {
public:
  FocusRule rule() const override { return rule_; }
  void loadCurrent() override {}

  /// Stores a rule that differs from the current one, then calls `onChange` once; an equal
  /// rule changes nothing and calls nothing.
  void apply(const FocusRule& rule);

private:
  FocusRule rule_;
};

}  // namespace pondrel
