#include "app/coordinator/AppCoordinator.h"
#include "app/menubar/MenuBarAction.h"
#include "app/takeover/TakeoverController.h"
#include "core/model/AttentionMessage.h"

#include "support/app/CoordinatorFakes.h"
#include "support/app/FakeSounds.h"
#include "support/app/SpyAnnouncer.h"
#include "support/app/TakeoverSamples.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pondrel;

namespace {

struct RealTakeover {
  RealTakeover() {
    screens.set({});
    auto made = std::make_unique<TakeoverController>(scope.contextSource(), &screens, &sounds, &announcer);
    controller = made.get();
    h.built.takeover = std::move(made);
    h.takeover = nullptr;
  }

  pondrel::testing::TakeoverScope scope;
  // Made before the harness: the coordinator's takeover uses them until the end.
  pondrel::testing::ListedScreens screens;
  pondrel::testing::FakeSounds sounds;
  pondrel::testing::SpyAnnouncer announcer;
  pondrel::testing::CoordinatorHarness h;
  TakeoverController* controller = nullptr;
};

}  // namespace

// The agent alert and the finished quick timer take the same path as a meeting: neither is
// shown on no screen nor dropped, and each comes once a screen appears.
TEST(TakeoverCoordination, AnAgentAlertOrAFinishedTimerWithoutAScreenShowsWhenOneAppears) {
  struct Case {
    const char* name;
    std::function<void(AppCoordinator&, pondrel::testing::CoordinatorHarness&)> arrive;
    std::string shownID;
  };
  const Case cases[] = {
      {"agent alert",
       [](AppCoordinator& coordinator, pondrel::testing::CoordinatorHarness& h) {
         AttentionAlert alert;
         alert.id = "q";
         alert.source = "Claude";
         alert.kind = AttentionAlert::Kind::question;
         alert.title = "Which branch?";
         alert.createdAt = h.clock.now;
         coordinator.receive({AttentionMessage::makeAlert(alert)});
       },
       "q"},
      {"finished quick timer",
       [](AppCoordinator& coordinator, pondrel::testing::CoordinatorHarness& h) {
         h.menuBar->onAction(MenuBarAction::startTimer(1));
         h.clock.advance(60);
         coordinator.refresh();
       },
       std::string(AppCoordinator::quickTimerID)},
  };
  for (const Case& c : cases) {
    RealTakeover real;
    auto& h = real.h;
    AppCoordinator& coordinator = h.startWith({});
    c.arrive(coordinator, h);
    EXPECT_FALSE(real.controller->isShowing()) << c.name;
    EXPECT_FALSE(coordinator.showingTimer()) << c.name;
    EXPECT_EQ(coordinator.showingAttentionID(), std::nullopt) << c.name;
    EXPECT_TRUE(real.sounds.played.empty()) << c.name;

    real.screens.set(QGuiApplication::screens());
    ASSERT_TRUE(real.controller->isShowing()) << c.name;
    ASSERT_TRUE(real.controller->content() && real.controller->content()->attention()) << c.name;
    EXPECT_EQ(real.controller->content()->attention()->alert.id, c.shownID) << c.name;
    EXPECT_EQ(real.controller->windows().size(), 1) << c.name;
    EXPECT_EQ(real.sounds.played.size(), 1u) << c.name;
    real.controller->dismissByUser();
    coordinator.refresh();
    EXPECT_FALSE(real.controller->isShowing()) << c.name;
  }
}

// The real takeover under the coordinator: an alert that fires while no screen is attached is
// neither lost nor marked handled; it shows once a screen appears.
TEST(TakeoverCoordination, AnAlertWithoutAScreenShowsOnceWhenOneAppears) {
  RealTakeover real;
  auto& h = real.h;
  h.calendar->stored = {pondrel::testing::meeting("a", h.clock.now + 30),
                        pondrel::testing::meeting("b", h.clock.now + 1800)};

  AppCoordinator& coordinator = h.startWith({});
  EXPECT_FALSE(real.controller->isShowing());
  EXPECT_FALSE(coordinator.handled().contains("a"));
  // Another refresh while still without a screen changes nothing.
  h.clock.now = h.clock.now + 5;
  coordinator.refresh();
  EXPECT_FALSE(real.controller->isShowing());
  EXPECT_FALSE(coordinator.handled().contains("a"));

  real.screens.set(QGuiApplication::screens());
  ASSERT_TRUE(real.controller->isShowing());
  ASSERT_TRUE(real.controller->content() && real.controller->content()->meeting());
  EXPECT_EQ(real.controller->content()->meeting()->event.id, "a");
  EXPECT_EQ(real.controller->windows().size(), 1);
  EXPECT_FALSE(coordinator.handled().contains("a"));
  // Once: the screens changing again rebuilds the windows, it does not show it anew (each
  // show plays the alert sound; a rebuild does not).
  EXPECT_EQ(real.sounds.played.size(), 1u);
  real.screens.set(QGuiApplication::screens());
  QCoreApplication::processEvents();
  EXPECT_TRUE(real.controller->isShowing());
  EXPECT_EQ(real.sounds.played.size(), 1u);
  real.controller->dismissByUser();
  EXPECT_TRUE(coordinator.handled().contains("a"));
}

// One past its grace when the screen comes is passed over as usual, and the later alert comes.
TEST(TakeoverCoordination, WithoutScreensLaterAlertsStillCome) {
  RealTakeover real;
  auto& h = real.h;
  h.calendar->stored = {pondrel::testing::meeting("a", h.clock.now + 30),
                        pondrel::testing::meeting("b", h.clock.now + 1800)};

  AppCoordinator& coordinator = h.startWith({});
  EXPECT_FALSE(real.controller->isShowing());
  EXPECT_FALSE(coordinator.handled().contains("a"));

  h.clock.now = h.clock.now + 1790;
  real.screens.set(QGuiApplication::screens());
  ASSERT_TRUE(real.controller->isShowing());
  ASSERT_TRUE(real.controller->content() && real.controller->content()->meeting());
  EXPECT_EQ(real.controller->content()->meeting()->event.id, "b");
  EXPECT_EQ(real.controller->windows().size(), 1);
  real.controller->dismissByUser();
  EXPECT_TRUE(coordinator.handled().contains("b"));
}
