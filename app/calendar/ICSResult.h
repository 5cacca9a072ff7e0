#pragma once

#include "app/calendar/ICSSubscriptionError.h"
#include "core/base/Result.h"

namespace pondrel {

/// The value of a calendar-link operation, or the `ICSSubscriptionError` it failed with.
template <typename T>
using ICSResult = Result<T, ICSSubscriptionError>;

}  // namespace pondrel
