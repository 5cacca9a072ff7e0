/*
 * Checks that standardServices built on a defaults store gives the coordinator a HeadsUpBanner
 * that is not yet showing, and points at that same store.
 */
#include "app/main/StandardServices.h"

#include "app/headsup/HeadsUpBanner.h"
#include "platform/MemoryDefaults.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(StandardServices, TheCoordinatorGetsTheRealBanner) {
  MemoryDefaults defaults;
  CoordinatorServices services = standardServices(defaults);
  auto* banner = dynamic_cast<HeadsUpBanner*>(services.banner.get());
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isShowing());
  EXPECT_EQ(services.defaults, &defaults);
}
