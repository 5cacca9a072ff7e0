/*
 * Holds the rule and calls `onChange` only when an applied rule differs.
 */
#include "app/automation/FocusFilterState.h"

namespace pondrel {

void FocusFilterState::apply(const FocusRule& rule) {
  // Returning before the assignment means that re-applying the current rule never wakes the
  // listener.
  if (rule == rule_)
    return;
  rule_ = rule;
  if (onChange)
    onChange();
}

}  // namespace pondrel
