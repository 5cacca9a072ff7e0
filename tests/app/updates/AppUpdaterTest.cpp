#include "app/updates/AppUpdater.h"

#include "support/app/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

TEST(AppUpdaterTest, aBackgroundCheckIsDueHourly) {
  const Date now{800000000};
  struct Case {
    bool automatic;
    bool checking;
    std::optional<Date> last;
    bool due;
  };
  const Case cases[] = {
      {true, false, std::nullopt, true},  {true, false, now - 3600, true}, {true, false, now - 3599.5, false},
      {true, false, now + 10, false},     {false, false, std::nullopt, false},
      {true, true, std::nullopt, false},  {true, false, now - 86400, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AppUpdater::isBackgroundCheckDue(c.automatic, c.checking, c.last, now), c.due)
        << c.automatic << c.checking << (c.last ? now - *c.last : -1);
}

TEST(AppUpdaterTest, aBuildWithoutFeedHasNoController) {
  QNetworkAccessManager network;
  for (UpdateFeedSettings settings : {UpdateFeedSettings{"", "", "1.0"}, UpdateFeedSettings{"https://a/f", "", "1.0"},
                                      UpdateFeedSettings{"ftp://a/f", "key", "1.0"}}) {
    AppUpdater updater(settings, network, [] { return Date{0}; });
    updater.start();
    updater.checkInBackgroundIfDue();
    EXPECT_EQ(updater.controller(), nullptr);
  }
}

TEST(AppUpdaterTest, panelOpeningsCheckAtMostHourly) {
  testing::LoopbackHttpServer server;
  server.enqueue({200, R"({"releases": [{"version": "1.2.0", "file": "https://downloads.example.com/1.2.0"}]})"});
  server.enqueue({200, R"({"releases": [{"version": "1.0.0"}]})"});
  QNetworkAccessManager network;
  Date now{800000000};
  AppUpdater updater({server.baseURL() + "/feed.json", "key", "1.0.0"}, network, [&now] { return now; });
  QSignalSpy changed(&updater, &AppUpdater::changed);
  updater.start();
  updater.start();
  ASSERT_NE(updater.controller(), nullptr);
  EXPECT_EQ(changed.count(), 1);
  UpdateController& controller = *updater.controller();
  QSignalSpy finished(&controller, &UpdateController::checkFinished);

  updater.checkInBackgroundIfDue();
  updater.checkInBackgroundIfDue();  // one is running
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(controller.lastCheckDate(), now);
  EXPECT_EQ(controller.availableUpdate(), (UpdateRelease{"1.2.0", "https://downloads.example.com/1.2.0"}));

  now = now + 3599;
  updater.checkInBackgroundIfDue();
  EXPECT_FALSE(controller.isChecking());

  now = now + 1;
  updater.checkInBackgroundIfDue();
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(controller.availableUpdate(), std::nullopt);

  controller.setAutomaticallyChecks(false);
  now = now + 7200;
  updater.checkInBackgroundIfDue();
  EXPECT_FALSE(controller.isChecking());
}

}  // namespace
}  // namespace pondrel
