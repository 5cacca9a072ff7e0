#pragma once

#include "app/deviceaccount/AccountServerError.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>

namespace pondrel {

/// The product's account server as the device account store and the sign-in section see it.
class AccountServing {
public:
  struct SignInAnswer {
    /// Identifies this signed-in device in later calls; the store checks that it is there.
    std::optional<std::string> deviceToken;
    bool operator==(const SignInAnswer&) const = default;
  };

  virtual ~AccountServing() = default;

  /// Asks the server to e-mail a sign-in code to the address.
  virtual QCoro::Task<AccountServerResult<Done>> requestCode(std::string email) = 0;
  virtual QCoro::Task<AccountServerResult<SignInAnswer>> signIn(std::string email, std::string code,
                                                                std::string deviceID, std::string platform) = 0;
  /// Ends this device's sign-in on the server.
  virtual QCoro::Task<AccountServerResult<Done>> signOut(std::string deviceToken) = 0;
  /// Hands a sealed relay message to the account's phones; `kind` is "alert" or "resolve".
  /// Gives how many phones it reached (0 when the server does not say).
  virtual QCoro::Task<AccountServerResult<int>> sendToPhones(std::string deviceToken, std::string sealed,
                                                             std::string kind,
                                                             std::optional<std::string> collapseID) = 0;
};

}  // namespace pondrel
