#pragma once

#include "core/base/Result.h"

namespace pondrel {

/// What the account server, the network or the keyring refused. The cases carry no text:
/// the sign-in section maps them to its own sentences.
enum class AccountServerError {
  badRequest,
  badCode,
  rateLimited,
  signedOut,
  unavailable,
  network,
  /// The keyring could not keep or give back this computer's device id or token.
  keyring,
};

/// The value of an account call, or the error it failed with.
template <typename T>
using AccountServerResult = Result<T, AccountServerError>;

}  // namespace pondrel
