#pragma once

#include "core/base/Date.h"

namespace pondrel::SystemClock {

/// The current instant. The application reads the clock here and hands the value on; the
/// core library never reads it.
Date now();

}  // namespace pondrel::SystemClock
