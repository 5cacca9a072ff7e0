#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Tests whose name contains "InSession" need the display, bus and keyring that
// scripts/test-session provides; CTest runs them there, and they skip anywhere else.
#define PONDREL_REQUIRE_SESSION()                                                   \
  do {                                                                              \
    if (!std::getenv("PONDREL_IN_SESSION"))                                         \
      GTEST_SKIP() << "needs scripts/test-session (display, session bus, keyring)"; \
  } while (0)
