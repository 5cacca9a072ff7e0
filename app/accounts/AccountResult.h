#pragma once

#include "app/accounts/AccountError.h"
#include "core/base/Result.h"

namespace pondrel {

/// The value of an account operation, or the `AccountError` it failed with.
template <typename T>
using AccountResult = Result<T, AccountError>;

}  // namespace pondrel
