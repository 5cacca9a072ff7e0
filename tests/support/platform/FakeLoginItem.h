#pragma once

#include "platform/session/LoginItem.h"

namespace pondrel::testing {

/// A login item in memory. With `enableWorks` false, enabling fails and changes nothing, as
/// on a desktop where the autostart entry cannot be written.
class FakeLoginItem final : public LoginItem {
public:
  static FakeLoginItem refusing() {
    FakeLoginItem item;
    item.enableWorks = false;
    return item;
  }

  bool isEnabled() const override { return enabled; }
  bool enable() override {
    ++enableCalls;
    enabled = enabled || enableWorks;
    return enableWorks;
  }
  bool disable() override {
    enabled = false;
    return true;
  }

  bool enabled = false;
  bool enableWorks = true;
  int enableCalls = 0;
};

}  // namespace pondrel::testing
