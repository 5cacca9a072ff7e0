#pragma once

#include "app/deviceaccount/DeviceAccount.h"
#include "app/deviceaccount/DeviceAccountStore.h"

namespace pondrel {

/// The coordinator's view of the one `DeviceAccountStore` that `ApplicationParts` keeps for
/// the relay and the sign-in section as well: the store's changes reach this object's
/// `onChange`, until it goes.
class SharedDeviceAccount final : public DeviceAccount {
public:
  explicit SharedDeviceAccount(DeviceAccountStore& store) : store_(store) {
    store_.onChange = [this] {
      if (onChange)
        onChange();
    };
  }
  ~SharedDeviceAccount() override { store_.onChange = nullptr; }
  SharedDeviceAccount(const SharedDeviceAccount&) = delete;
  SharedDeviceAccount& operator=(const SharedDeviceAccount&) = delete;

private:
  DeviceAccountStore& store_;
};

}  // namespace pondrel
