/*
 * Tests that an UpdateFeedCheck can be stopped. abort ends a running check without calling its
 * callback, a check may be destroyed while its transfer runs, and the same object can start again
 * and report. Every start passes the same record callback, so outcomes gathers anything any of the
 * three checks reports, and exactly one outcome is expected.
 */
#include "app/updates/UpdateFeedCheck.h"

#include "support/app/EventWaiting.h"
#include "support/app/LoopbackHttpServer.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pondrel {
namespace {

using Outcome = UpdateFeedCheck::Outcome;

TEST(UpdateFeedCheckTest, AStoppedCheckNeverReportsAndTheNextOneDoes) {
  testing::LoopbackHttpServer server;
  QNetworkAccessManager network;
  const QUrl feed(QString::fromStdString(server.baseURL() + "/feed.json"));
  std::vector<Outcome> outcomes;
  auto record = [&outcomes](const Outcome& outcome) { outcomes.push_back(outcome); };

  // A silent server keeps the first two checks in flight until they are aborted or destroyed.
  server.setSilent(true);
  UpdateFeedCheck check(network, feed, "1.0.0");
  check.start(record);
  ASSERT_TRUE(check.isRunning());
  check.abort();
  EXPECT_FALSE(check.isRunning());
  // A check that goes away while its transfer runs takes the transfer with it.
  auto dropped = std::make_unique<UpdateFeedCheck>(network, feed, "1.0.0");
  dropped->start(record);
  dropped.reset();

  server.setSilent(false);
  server.setHandler([](const auto&) {
    return testing::LoopbackHttpServer::Response{200, R"({"releases": [{"version": "1.0.0"}]})"};
  });
  check.start(record);
  // The answer arrives through the Qt event loop, so events are processed until isRunning turns
  // false.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !check.isRunning(); }));
  const std::vector<Outcome> expected{
      {Outcome::Kind::noUpdate, std::nullopt, "Pondrel 1.0.0 is the newest version available."}};
  EXPECT_EQ(outcomes, expected);
}

}  // namespace
}  // namespace pondrel
