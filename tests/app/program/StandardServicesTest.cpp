/*
 * Checks what standardServices builds for the coordinator from defaults, accounts, a secret vault,
 * a sound player and a callback returning false. It expects the real HeadsUpBanner and
 * TakeoverController, a composite calendar source, and the very defaults object that was passed
 * in. It also checks that the banner and the takeover share one sound player, so each new sound
 * stops the one before it.
 */
#include "app/program/StandardServices.h"

#include "app/headsup/HeadsUpBanner.h"
#include "app/sound/AlertSound.h"
#include "app/takeover/TakeoverController.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/BannerSamples.h"
#include "support/app/FakeAccounts.h"
#include "support/app/FakeSounds.h"
#include "support/app/TakeoverSamples.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pondrel;

TEST(StandardServices, TheCoordinatorGetsTheRealSurfacesAndSources) {
  MemoryDefaults defaults;
  auto accounts = pondrel::testing::FakeAccounts::offline();
  MemorySecretVault vault;
  pondrel::testing::FakeSounds sounds;
  CoordinatorServices services = standardServices(defaults, accounts, vault, sounds, [] { return false; });
  auto* banner = dynamic_cast<HeadsUpBanner*>(services.banner.get());
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isShowing());
  EXPECT_NE(dynamic_cast<TakeoverController*>(services.takeover.get()), nullptr);
  EXPECT_NE(services.calendars.composite, nullptr);
  // The defaults are compared by address, so the services point at the caller's object.
  EXPECT_EQ(services.defaults, &defaults);
}

TEST(StandardServices, TheBannerAndTheTakeoverPlayOneSoundAtATime) {
  MemoryDefaults defaults;
  auto accounts = pondrel::testing::FakeAccounts::offline();
  MemorySecretVault vault;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  std::vector<std::string> played;
  // The fake output appends each stop and each played event to played, in order.
  AlertSound sound(folder.path().toStdString(), std::make_unique<pondrel::testing::FakeSoundOutput>(played));
  CoordinatorServices services = standardServices(defaults, accounts, vault, sound, [] { return false; });

  // A held meeting's banner sounds; "Show anyway" then brings the takeover, whose sound must
  // stop the banner's, not play over it. Then a banner again, over the takeover's sound.
  services.banner->show(BannerContent::heldMeeting(pondrel::testing::bannerMeeting(0)),
                        AlertSoundPlaying::Request::system("Pop"), [](const BannerAction&) {});
  AlertSettings settings;
  settings.soundEnabled = true;
  settings.soundName = "Submarine";
  services.takeover->showMeeting(pondrel::testing::takeoverMeeting(60), {}, settings, [](const TakeoverAction&) {});
  services.banner->show(BannerContent::heldTimer(), AlertSoundPlaying::Request::system("Hero"),
                        [](const BannerAction&) {});
  // Each of the three sounds is preceded by a stop, so none plays over another.
  EXPECT_EQ(played, (std::vector<std::string>{"stop", "event dialog-information", "stop", "event message-new-instant",
                                              "stop", "event complete"}));
  services.takeover->dismiss();
  services.banner->close();
}
