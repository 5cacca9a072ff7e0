#include "app/coordinator/AppCoordinator.h"
#include "app/takeover/TakeoverController.h"

#include "support/app/CoordinatorFakes.h"
#include "support/app/SpyAnnouncer.h"
#include "support/app/TakeoverSamples.h"

#include <gtest/gtest.h>

using namespace pondrel;

// The real takeover under the coordinator: a takeover that has no screen to go to must not
// hold back the alerts after it.
TEST(TakeoverCoordination, WithoutScreensLaterAlertsStillCome) {
  test::TakeoverScope scope;
  // Made first: the coordinator's takeover uses them until the end.
  test::ListedScreens screens;
  test::FakeSounds sounds;
  test::SpyAnnouncer announcer;
  pondrel::testing::CoordinatorHarness h;
  screens.set({});
  auto controller = std::make_unique<TakeoverController>(scope.contextSource(), &screens, &sounds, &announcer);
  TakeoverController& takeover = *controller;
  h.built.takeover = std::move(controller);
  h.takeover = nullptr;
  h.calendar->stored = {pondrel::testing::meeting("a", h.clock.now + 30),
                        pondrel::testing::meeting("b", h.clock.now + 1800)};

  AppCoordinator& coordinator = h.startWith({});
  EXPECT_FALSE(takeover.isShowing());
  EXPECT_TRUE(coordinator.handled().contains("a"));
  ASSERT_FALSE(h.scheduler->oneShots().empty());

  screens.set(QGuiApplication::screens());
  h.clock.now = h.scheduler->oneShots().front();
  h.scheduler->runDue();
  ASSERT_TRUE(takeover.isShowing());
  ASSERT_TRUE(takeover.content() && takeover.content()->meeting());
  EXPECT_EQ(takeover.content()->meeting()->event.id, "b");
  EXPECT_EQ(takeover.windows().size(), 1);
  takeover.dismissByUser();
  EXPECT_TRUE(coordinator.handled().contains("b"));
}
