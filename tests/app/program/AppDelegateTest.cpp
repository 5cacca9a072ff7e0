/*
 * Drives AppDelegate through launch, link requests and reopen, with parts that hand out the
 * harness's prebuilt services and log each build step. The tests check the build order and that
 * launching twice does nothing. They also check that links arriving before launch are buffered ten
 * per request and run after the first plan, that a flood runs as one batch with one save and one
 * plan, and that the parts see each link before the coordinator.
 */
#include "app/program/AppDelegate.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/WriteCounter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pondrel {
namespace {

using testing::CoordinatorHarness;
using testing::FakeAccounts;

/// The parts of a harness's coordinator, handed out one step at a time; each step is logged
/// with what the coordinator had done by then.
class HarnessParts final : public LaunchParts {
public:
  // The optional self pointer lets the fixture keep a handle on the parts after they are moved
  // into the delegate.
  HarnessParts(CoordinatorHarness& h, std::vector<std::string>& log, HarnessParts** self = nullptr) : h_(h), log_(log) {
    if (self)
      *self = this;
  }

  // Hands out the harness's takeover; makeServices puts it back into built, so the coordinator
  // ends up with the very same object.
  std::unique_ptr<TakeoverPresenting> makeTakeover() override {
    log_.push_back("takeover");
    return std::move(h_.built.takeover);
  }
  std::unique_ptr<SettingsStore> makeSettingsStore() override {
    log_.push_back("settings");
    return std::make_unique<SettingsStore>(h_.defaults, h_.loginItem);
  }
  std::unique_ptr<AccountManaging> makeAccountStore() override {
    log_.push_back("accounts");
    return std::make_unique<FakeAccounts>();
  }
  // The store and accounts are ignored. The harness's services are moved out, so only the first
  // call gets them.
  CoordinatorServices makeServices(std::unique_ptr<TakeoverPresenting> takeover, SettingsStore&,
                                   AccountManaging&) override {
    log_.push_back("services");
    h_.built.takeover = std::move(takeover);
    return std::move(h_.built);
  }
  void publish(AppCoordinator&) override {
    // Logs whether the menu bar had received any state by the time of publishing, that is, whether
    // the coordinator had already planned.
    log_.push_back(h_.menuBar->states.empty() ? "publish unplanned" : "publish planned");
  }
  void startUpdater() override { log_.push_back("updater"); }
  // Records every link, but claims only those whose host is slack-auth; the rest go on to the
  // coordinator.
  bool takeLink(const Url& link) override {
    taken.push_back(link);
    return link.host() == "slack-auth";
  }

  std::vector<Url> taken;

private:
  CoordinatorHarness& h_;
  std::vector<std::string>& log_;
};

// One timer link for each minute count from first to last, both included.
std::vector<Url> timerLinks(int first, int last) {
  std::vector<Url> links;
  for (int minutes = first; minutes <= last; ++minutes)
    links.push_back(*Url::parse("pondrel://timer?minutes=" + std::to_string(minutes)));
  return links;
}

class AppDelegateTest : public ::testing::Test {
protected:
  // h, log and parts are declared before delegate, so they already exist when the delegate takes
  // the parts.
  AppDelegateTest() : delegate(std::make_unique<HarnessParts>(h, log, &parts)) {
    AlertSettings settings;
    settings.linksEnabled = true;
    // Links only act with linksEnabled on, so the setting is stored before launch reads it.
    h.defaults.setText(SettingsStore::settingsKey, toJson(settings).dump());
  }

  CoordinatorHarness h;
  std::vector<std::string> log;
  HarnessParts* parts = nullptr;
  AppDelegate delegate;
};

TEST_F(AppDelegateTest, LaunchingBuildsInOrderAndPublishesTheStartedCoordinator) {
  EXPECT_EQ(delegate.coordinator(), nullptr);
  delegate.applicationDidFinishLaunching();

  ASSERT_NE(delegate.coordinator(), nullptr);
  EXPECT_EQ(log,
            (std::vector<std::string>{"takeover", "settings", "accounts", "services", "publish planned", "updater"}));
  // Launch leaves exactly one repeating job with the scheduler.
  EXPECT_EQ(h.scheduler->repeatingCount(), 1);

  AppCoordinator* first = delegate.coordinator();
  // A second launch keeps the same coordinator and builds nothing: the log stays at six steps.
  delegate.applicationDidFinishLaunching();
  EXPECT_EQ(delegate.coordinator(), first);
  EXPECT_EQ(log.size(), 6u);
}

// The first request of twelve keeps links 1 to 10, and the next request of three keeps all of
// them. Launch empties the buffer.
TEST_F(AppDelegateTest, EachEarlyRequestKeepsItsFirstTenLinks) {
  delegate.open(timerLinks(1, 12));
  delegate.open(timerLinks(21, 23));

  std::vector<Url> kept = timerLinks(1, 10);
  for (const Url& link : timerLinks(21, 23))
    kept.push_back(link);
  EXPECT_EQ(delegate.earlyLinks(), kept);

  delegate.applicationDidFinishLaunching();
  EXPECT_TRUE(delegate.earlyLinks().empty());
}

// Early links run in order after the first plan, so that plan sees no timer, and the timer ends at
// link 10: 10 minutes, 600 seconds from the clock. The next request of 11 to 25 runs 11 to 20,
// leaving a 20-minute timer.
TEST_F(AppDelegateTest, EarlyLinksRunInOrderAfterTheFirstPlan) {
  delegate.open(timerLinks(1, 12));
  delegate.applicationDidFinishLaunching();

  AppCoordinator& coordinator = *delegate.coordinator();
  // The first plan saw no timer; the tenth link ran last, the eleventh and twelfth never.
  EXPECT_EQ(h.menuBar->states.front().timerEndsAt, std::nullopt);
  ASSERT_TRUE(coordinator.quickTimer().has_value());
  EXPECT_EQ(coordinator.quickTimer()->minutes, 10);
  EXPECT_EQ(coordinator.quickTimer()->endsAt, h.clock.now + 600);

  // Once running, a request's first ten links go straight through too.
  delegate.open(timerLinks(11, 25));
  EXPECT_EQ(coordinator.quickTimer()->minutes, 20);
}

// The first ten links of the flood are the two alerts and timers 1 to 8. They give one widget
// update, one write of waiting.json and a timer of 8 minutes, ending 480 seconds from now.
TEST_F(AppDelegateTest, AFloodOfLinksRunsItsFirstTenAsOneBatchWithOneSaveAndOnePlan) {
  delegate.applicationDidFinishLaunching();
  AppCoordinator& coordinator = *delegate.coordinator();
  std::vector<Url> flood = {*Url::parse("pondrel://alert?title=Deploy&id=a"),
                            *Url::parse("pondrel://alert?title=Tests&id=b")};
  for (const Url& link : timerLinks(1, 20'000))
    flood.push_back(link);
  const int plansBefore = h.widgetFeed->updates;
  testing::WriteCounter waitingSaves(h.dataFolder, "waiting.json");

  delegate.open(flood);

  EXPECT_EQ(h.widgetFeed->updates, plansBefore + 1);
  EXPECT_EQ(waitingSaves.count(), 1);
  EXPECT_EQ(coordinator.linkAlertIDs(), (std::set<std::string>{"a", "b"}));
  ASSERT_EQ(coordinator.attention().waiting().size(), 2u);
  // The tenth link (the eighth timer) ran last; the rest of the request never runs.
  ASSERT_TRUE(coordinator.quickTimer().has_value());
  EXPECT_EQ(coordinator.quickTimer()->minutes, 8);
  EXPECT_EQ(h.menuBar->states.back().timerEndsAt, h.clock.now + 480);
}

// Reopen always answers false. Before launch it opens nothing; after launch it shows the panel
// once, and not while a takeover is showing.
TEST_F(AppDelegateTest, ReopenOpensThePanelUnlessATakeoverShows) {
  EXPECT_FALSE(delegate.applicationShouldHandleReopen());

  delegate.applicationDidFinishLaunching();
  EXPECT_FALSE(delegate.applicationShouldHandleReopen());
  EXPECT_EQ(h.menuBar->panelShows, 1);

  h.takeover->showing = true;
  EXPECT_FALSE(delegate.applicationShouldHandleReopen());
  EXPECT_EQ(h.menuBar->panelShows, 1);
}

// Both links reach the parts first. The slack-auth link is claimed there, so only the timer link
// reaches the coordinator.
TEST_F(AppDelegateTest, LinksGoToAWaitingPartBeforeTheCoordinator) {
  delegate.applicationDidFinishLaunching();
  delegate.open({*Url::parse("pondrel://slack-auth?code=c&state=s"), *Url::parse("pondrel://timer?minutes=7")});
  ASSERT_EQ(parts->taken.size(), 2u);
  EXPECT_EQ(parts->taken[0].host(), "slack-auth");
  // The link nobody waited for went on to the coordinator.
  ASSERT_TRUE(delegate.coordinator()->quickTimer().has_value());
  EXPECT_EQ(delegate.coordinator()->quickTimer()->minutes, 7);
}

}  // namespace
}  // namespace pondrel
