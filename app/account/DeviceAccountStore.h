#pragma once

#include "app/account/AccountServing.h"
#include "app/account/DeviceAccount.h"
#include "platform/secrets/SecretVault.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

class Defaults;

/// This computer's membership in the product's account: a device id made once, the device
/// token the server hands out at sign-in (both in the keyring) and the signed-in address (in
/// the defaults). The device counts as signed in exactly while the keyring holds the token.
/// A keyring that cannot answer is never taken for an empty one: no device id is made and
/// nothing is sent while it fails. One store serves the relay, the coordinator and the
/// sign-in section; it lives for the whole run, on the main thread.
class DeviceAccountStore final : public DeviceAccount {
public:
  static constexpr std::string_view service = "com.pondrel.mac.account";
  static constexpr std::string_view deviceIDEntry = "deviceID";
  static constexpr std::string_view tokenEntry = "deviceToken";
  static constexpr std::string_view emailKey = "accountEmail";
  /// What the server knows a computer as.
  static constexpr std::string_view computerPlatform = "mac";

  DeviceAccountStore(SecretVault& vault, Defaults& defaults, AccountServing& api,
                     std::string platform = std::string(computerPlatform));

  AccountServing& api() { return api_; }

  /// This computer's device id: the stored one, or a new upper-case UUID once the keyring
  /// says there is none and has stored it. None while the keyring fails; asked again at the
  /// next use.
  std::optional<std::string> deviceID();

  /// The keyring's answer for the device token (ok: signed in; notFound: signed out).
  SecretVault::Answer deviceToken();
  bool isSignedIn() { return deviceToken().ok(); }
  /// The signed-in address, when there is one.
  std::optional<std::string> email() const;

  /// Signs in with an e-mailed code. A server answer without a token fails with network; a
  /// token the keyring cannot keep fails with keyring after signing it out on the server.
  /// Nothing is stored unless all went well; `onChange` runs after a success.
  QCoro::Task<AccountServerResult<AccountServerDone>> signIn(std::string email, std::string code);
  /// Ends the sign-in on the server when it can be reached, forgets it here regardless, then
  /// calls `onChange`.
  QCoro::Task<void> signOut();
  /// Sends a sealed message to the account's phones; 0 without a request when signed out.
  QCoro::Task<AccountServerResult<int>> sendToPhones(std::string sealed, std::string kind,
                                                    std::optional<std::string> collapseID);

private:
  void clear();
  void changed();

  SecretVault& vault_;
  Defaults& defaults_;
  AccountServing& api_;
  std::string platform_;
  std::optional<std::string> deviceID_;
};

}  // namespace pondrel
