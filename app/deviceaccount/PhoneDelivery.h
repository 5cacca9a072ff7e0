#pragma once

#include "app/deviceaccount/AccountServerError.h"
#include "platform/secrets/SecretVault.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>

namespace pondrel {

/// What the phone relay needs of the product's account (`DeviceAccountStore`): whether it is
/// signed in, and the server's delivery to the account's phones.
class PhoneDelivery {
public:
  virtual ~PhoneDelivery() = default;
  /// The keyring's answer for the device token (ok: signed in; notFound: signed out).
  virtual QCoro::Task<SecretVault::Answer> deviceToken() = 0;
  /// Sends a sealed message to the account's phones; 0 without a request when signed out.
  virtual QCoro::Task<AccountServerResult<int>> sendToPhones(std::string sealed, std::string kind,
                                                             std::optional<std::string> collapseID) = 0;
};

}  // namespace pondrel
