#pragma once

#include "app/automation/FocusFilterState.h"

namespace pondrel {

/// The coordinator's hold on a `FocusFilterState` that lives for the whole program (the
/// D-Bus interface applies rules to it before and after the coordinator exists): it reads
/// the state's rule and passes its changes on to its own `onChange`. Must not outlive the
/// state; while it lives it is the state's only listener.
class FocusFilterHandle final : public FocusFilter {
public:
  explicit FocusFilterHandle(FocusFilterState& state) : state_(state) {
    state_.onChange = [this] {
      if (onChange)
        onChange();
    };
  }
  ~FocusFilterHandle() override { state_.onChange = nullptr; }

  FocusFilterHandle(const FocusFilterHandle&) = delete;
  FocusFilterHandle& operator=(const FocusFilterHandle&) = delete;

  FocusRule rule() const override { return state_.rule(); }
  void loadCurrent() override { state_.loadCurrent(); }

private:
  FocusFilterState& state_;
};

}  // namespace pondrel
