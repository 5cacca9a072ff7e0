#pragma once

#include <functional>

namespace pondrel {

/// The sign-in to the product's account (`DeviceAccountStore`) that the relay needs.
class DeviceAccount {
public:
  virtual ~DeviceAccount() = default;
  /// Called on the main thread after a sign-in, a sign-out or another change of the state.
  std::function<void()> onChange;
};

}  // namespace pondrel
