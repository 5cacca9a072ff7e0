#include "app/program/StandardServices.h"

#include "app/headsup/HeadsUpBanner.h"
#include "app/takeover/TakeoverController.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/FakeAccounts.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(StandardServices, TheCoordinatorGetsTheRealSurfacesAndSources) {
  MemoryDefaults defaults;
  auto accounts = pondrel::testing::FakeAccounts::offline();
  MemorySecretVault vault;
  CoordinatorServices services = standardServices(defaults, accounts, vault, [] { return false; });
  auto* banner = dynamic_cast<HeadsUpBanner*>(services.banner.get());
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isShowing());
  EXPECT_NE(dynamic_cast<TakeoverController*>(services.takeover.get()), nullptr);
  EXPECT_NE(services.calendars.composite, nullptr);
  EXPECT_EQ(services.defaults, &defaults);
}
