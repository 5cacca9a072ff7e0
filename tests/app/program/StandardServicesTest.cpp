#include "app/program/StandardServices.h"

#include "app/headsup/HeadsUpBanner.h"
#include "app/takeover/TakeoverController.h"
#include "platform/system/MemoryDefaults.h"
#include "platform/secrets/MemorySecretVault.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

class NoAccounts final : public AccountTokenProviding {
public:
  std::vector<ConnectedAccount> accounts() const override { return {}; }
  std::set<std::string> accountsNeedingSignIn() const override { return {}; }
  QCoro::Task<AccountResult<std::string>> accessToken(ConnectedAccount) override {
    co_return AccountError::network("offline");
  }
};

}  // namespace

TEST(StandardServices, TheCoordinatorGetsTheRealSurfacesAndSources) {
  MemoryDefaults defaults;
  NoAccounts accounts;
  MemorySecretVault vault;
  CoordinatorServices services = standardServices(defaults, accounts, vault, [] { return false; });
  auto* banner = dynamic_cast<HeadsUpBanner*>(services.banner.get());
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isShowing());
  EXPECT_NE(dynamic_cast<TakeoverController*>(services.takeover.get()), nullptr);
  EXPECT_NE(services.calendars.composite, nullptr);
  EXPECT_EQ(services.defaults, &defaults);
}
