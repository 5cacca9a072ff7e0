/*
 * Tests AppUpdater: when a background update check is due, when the updater has a controller at
 * all, and how often it posts a notice about a newer version. The due rule isBackgroundCheckDue is
 * a pure function and is checked from a table. The other tests drive a real updater against a
 * LoopbackHttpServer. Their clock is a lambda that captures a Date, so each call to
 * checkInBackgroundIfDue sees the time the test last set. In the fixture, MemoryDefaults and
 * NoticeLog outlive each updater, so restart shows what a later run reads back and which notices
 * were already posted.
 */
#include "app/updates/AppUpdater.h"

#include "platform/desktop/Notifications.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pondrel {
namespace {

using namespace std::chrono_literals;

// Keeps every posted title and body in order, so tests can count notices and read their text.
class NoticeLog final : public Notifications {
public:
  void post(const std::string& title, const std::string& body) override { posted.emplace_back(title, body); }
  std::vector<std::pair<std::string, std::string>> posted;
};

// Builds a one-release feed with no file; for example, feedOf("1.2.0") gives {"releases":
// [{"version": "1.2.0"}]}.
std::string feedOf(const std::string& version) { return R"({"releases": [{"version": ")" + version + R"("}]})"; }

// A check is due only when automatic checks are on, no check is running, and there was no earlier
// check or it was at least 3600 seconds back. With now at 800000000, a check 3599.5 seconds back
// is not yet due, exactly 3600 is due, and a last date 10 seconds in the future is not due.
TEST(AppUpdaterTest, aBackgroundCheckIsDueHourly) {
  const Date now{800000000};
  struct Case {
    bool automatic;
    bool checking;
    std::optional<Date> last;
    bool due;
  };
  const Case cases[] = {
      {true, false, std::nullopt, true}, {true, false, now - 3600, true},     {true, false, now - 3599.5, false},
      {true, false, now + 10, false},    {false, false, std::nullopt, false}, {true, true, std::nullopt, false},
      {true, false, now - 86400, true},
  };
  // On failure, prints the two flags and the age of the last check, or -1 when there was none.
  for (const Case& c : cases)
    EXPECT_EQ(AppUpdater::isBackgroundCheckDue(c.automatic, c.checking, c.last, now), c.due)
        << c.automatic << c.checking << (c.last ? now - *c.last : -1);
}

// A missing feed, a missing key and an ftp address all leave the updater without a controller, and
// start and checkInBackgroundIfDue may still be called on it.
TEST(AppUpdaterTest, aBuildWithoutFeedHasNoController) {
  QNetworkAccessManager network;
  MemoryDefaults defaults;
  NoticeLog notices;
  for (UpdateFeedSettings settings : {UpdateFeedSettings{"", "", "1.0"}, UpdateFeedSettings{"https://a/f", "", "1.0"},
                                      UpdateFeedSettings{"ftp://a/f", "key", "1.0"}}) {
    AppUpdater updater(
        settings, network, [] { return Date{0}; }, defaults, notices);
    updater.start();
    updater.checkInBackgroundIfDue();
    EXPECT_EQ(updater.controller(), nullptr);
  }
}

TEST(AppUpdaterTest, panelOpeningsCheckAtMostHourly) {
  testing::LoopbackHttpServer server;
  // The first answer offers 1.2.0 with a file and the second only the installed 1.0.0, so the
  // second check clears the available update.
  server.enqueue({200, R"({"releases": [{"version": "1.2.0", "file": "https://downloads.example.com/1.2.0"}]})"});
  server.enqueue({200, R"({"releases": [{"version": "1.0.0"}]})"});
  QNetworkAccessManager network;
  MemoryDefaults defaults;
  NoticeLog notices;
  Date now{800000000};
  AppUpdater updater(
      {server.baseURL() + "/feed.json", "key", "1.0.0"}, network, [&now] { return now; }, defaults, notices);
  QSignalSpy changed(&updater, &AppUpdater::changed);
  // Starting twice builds the controller once, so changed fires a single time.
  updater.start();
  updater.start();
  ASSERT_NE(updater.controller(), nullptr);
  EXPECT_EQ(changed.count(), 1);
  UpdateController& controller = *updater.controller();
  QSignalSpy finished(&controller, &UpdateController::checkFinished);

  updater.checkInBackgroundIfDue();
  updater.checkInBackgroundIfDue();  // one is running
  ASSERT_TRUE(finished.wait(10000));
  // The second call found a check already running, so the server saw only one request.
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(controller.lastCheckDate(), now);
  EXPECT_EQ(controller.availableUpdate(), (UpdateRelease{"1.2.0", "https://downloads.example.com/1.2.0"}));

  // 3599 seconds after the last check, an opening of the panel starts nothing.
  now = now + 3599;
  updater.checkInBackgroundIfDue();
  EXPECT_FALSE(controller.isChecking());

  // At 3600 seconds the check is due again.
  now = now + 1;
  updater.checkInBackgroundIfDue();
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(controller.availableUpdate(), std::nullopt);

  // With automatic checks switched off, nothing starts even two hours later.
  controller.setAutomaticallyChecks(false);
  now = now + 7200;
  updater.checkInBackgroundIfDue();
  EXPECT_FALSE(controller.isChecking());
}

/// An updater over a loopback feed, with the defaults and notices it leaves behind; `restart`
/// makes a new updater over the same defaults, as the next run of the program.
class AppUpdaterFeedTest : public ::testing::Test {
protected:
  // Each test begins with an updater that has already been started.
  AppUpdaterFeedTest() { restart(); }

  // Replacing the unique_ptr destroys the previous updater, while server, network, defaults and
  // notices stay. Whatever the old updater stored in defaults is therefore what the new one reads
  // at start.
  void restart(std::chrono::milliseconds timeLimit = 10s) {
    updater = std::make_unique<AppUpdater>(
        UpdateFeedSettings{server.baseURL() + "/feed.json", "key", "1.0.0"}, network, [this] { return now; }, defaults,
        notices, timeLimit);
    updater->start();
  }
  /// Opens the panel an hour after the last check and waits for the check to end.
  bool panelCheck() {
    now = now + AppUpdater::kCheckIntervalSeconds;
    return check([this] { updater->checkInBackgroundIfDue(); });
  }
  // The spy is attached before start runs, so no checkFinished is missed. Returns false if none
  // arrives within 20 seconds. Needs a controller.
  bool check(const std::function<void()>& start) {
    QSignalSpy finished(updater->controller(), &UpdateController::checkFinished);
    start();
    return finished.wait(20000);
  }

  testing::LoopbackHttpServer server;
  QNetworkAccessManager network;
  MemoryDefaults defaults;
  NoticeLog notices;
  Date now{800000000};
  std::unique_ptr<AppUpdater> updater;
};

// The feed answers 1.2.0, 1.2.0, 1.0.0, 1.3.0, 1.3.0 in turn. The first 1.2.0 posts a notice and
// the repeat does not. 1.0.0 clears the news. 1.3.0 posts again, and after a restart the stored
// 1.3.0 is not posted a second time.
TEST_F(AppUpdaterFeedTest, aNewerReleaseFoundInTheBackgroundIsToldOncePerVersion) {
  for (const char* version : {"1.2.0", "1.2.0", "1.0.0", "1.3.0", "1.3.0"})
    server.enqueue({200, feedOf(version)});
  QSignalSpy changed(updater.get(), &AppUpdater::changed);

  ASSERT_TRUE(panelCheck());
  ASSERT_EQ(notices.posted.size(), 1u);
  EXPECT_EQ(notices.posted[0].first, "Pondrel 1.2.0 is available");
  EXPECT_FALSE(notices.posted[0].second.empty());
  EXPECT_EQ(updater->news(), "Pondrel 1.2.0 is available.");
  // The spy was created after start, so this single change comes from the new news.
  EXPECT_EQ(changed.count(), 1);

  ASSERT_TRUE(panelCheck());
  EXPECT_EQ(notices.posted.size(), 1u);
  ASSERT_TRUE(panelCheck());
  EXPECT_EQ(updater->news(), "");
  ASSERT_TRUE(panelCheck());
  ASSERT_EQ(notices.posted.size(), 2u);
  EXPECT_EQ(notices.posted[1].first, "Pondrel 1.3.0 is available");

  // The next run remembers what it told.
  restart();
  ASSERT_TRUE(panelCheck());
  EXPECT_EQ(updater->news(), "Pondrel 1.3.0 is available.");
  EXPECT_EQ(notices.posted.size(), 2u);
}

// A check started on the controller itself sets the news but posts no notice. The later background
// check that finds the same version stays silent too.
TEST_F(AppUpdaterFeedTest, aReleaseTheUserFoundWithTheButtonIsNotToldAgain) {
  server.enqueue({200, feedOf("1.2.0")});
  server.enqueue({200, feedOf("1.2.0")});
  ASSERT_TRUE(check([this] { updater->controller()->checkInBackground(); }));
  EXPECT_EQ(updater->news(), "Pondrel 1.2.0 is available.");
  ASSERT_TRUE(panelCheck());
  EXPECT_TRUE(notices.posted.empty());
}

// The switch is kept in defaults: off survives a restart and then blocks a check even a day later,
// with no request reaching the server.
TEST_F(AppUpdaterFeedTest, theAutomaticCheckSwitchIsStoredAndReadAtStart) {
  EXPECT_TRUE(updater->controller()->automaticallyChecks());
  updater->controller()->setAutomaticallyChecks(false);
  restart();
  EXPECT_FALSE(updater->controller()->automaticallyChecks());
  now = now + 86400;
  updater->checkInBackgroundIfDue();
  EXPECT_FALSE(updater->controller()->isChecking());
  EXPECT_TRUE(server.requests().empty());

  updater->controller()->setAutomaticallyChecks(true);
  restart();
  EXPECT_TRUE(updater->controller()->automaticallyChecks());
}

// With a silent server and a 200 ms limit, the check ends on its own, records the check date and
// posts nothing.
TEST_F(AppUpdaterFeedTest, aSilentFeedEndsTheCheckAtTheTimeLimitWithItsSentence) {
  server.setSilent(true);
  restart(200ms);
  ASSERT_TRUE(panelCheck());
  UpdateController& controller = *updater->controller();
  EXPECT_FALSE(controller.isChecking());
  EXPECT_EQ(controller.lastMessage(), "No answer from the feed after 30 seconds.");
  EXPECT_EQ(controller.lastCheckDate(), now);
  EXPECT_TRUE(notices.posted.empty());

  // The next check is asked again, and this time the feed answers.
  server.setSilent(false);
  server.enqueue({200, feedOf("1.0.0")});
  ASSERT_TRUE(panelCheck());
  // The same controller reports the answer from the feed once it replies.
  EXPECT_EQ(controller.lastMessage(), "Pondrel 1.0.0 is the newest version available.");
}

}  // namespace
}  // namespace pondrel
