#pragma once

#include <chrono>

namespace pondrel {

/// How long a browser sign-in waits for the browser's answer before it counts as cancelled.
inline constexpr std::chrono::minutes kSignInTimeout{5};

}  // namespace pondrel
