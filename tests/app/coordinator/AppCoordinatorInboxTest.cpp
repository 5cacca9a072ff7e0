#include "app/coordinator/AppCoordinator.h"
#include "app/state/WaitingListStore.h"
#include "platform/system/SystemClock.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/EventWaiting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

using testing::CoordinatorHarness;

/// The coordinator with the real agent inbox in its data folder, on the real clock, since the
/// files carry the times the file system gives them.
class AppCoordinatorInboxTest : public ::testing::Test {
protected:
  void SetUp() override { h.clock.now = SystemClock::now(); }

  fs::path inbox() const { return h.dataFolder / "inbox"; }

  /// Writes a message as agents are told to: whole, under a hidden name, renamed into place.
  static void place(const fs::path& folder, const std::string& name, const std::string& bytes) {
    const fs::path hidden = folder / ("." + name + ".tmp");
    std::ofstream(hidden, std::ios::binary) << bytes;
    fs::rename(hidden, folder / name);
  }
  static std::string question(const std::string& id, bool takeover = true) {
    return R"({"id":")" + id + R"(","source":"Codex","kind":"question","title":"Merge?","takeover":)" +
           (takeover ? "true" : "false") + "}";
  }
  std::vector<std::string> waitingIDs(const AppCoordinator& coordinator) const {
    std::vector<std::string> ids;
    for (const AttentionAlert& alert : coordinator.attention().waiting())
      ids.push_back(alert.id);
    return ids;
  }
  std::size_t inboxFiles() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(inbox()), fs::directory_iterator()));
  }

  CoordinatorHarness h;
};

TEST_F(AppCoordinatorInboxTest, AQuestionWhoseSaveFailedIsStillThereAfterARestart) {
  // A folder where the waiting list belongs makes every save of it fail.
  fs::create_directories(h.dataFolder / "waiting.json" / "blocking");
  AppCoordinator& first = h.startWith({});
  place(inbox(), "q.json", question("q9"));
  h.scheduler->advance(AppCoordinator::safetyIntervalSeconds);
  ASSERT_EQ(h.takeover->shows.size(), 1u);
  EXPECT_EQ(waitingIDs(first), std::vector<std::string>{"q9"});
  EXPECT_EQ(inboxFiles(), 1u) << "its file stays while the list that holds it is not saved";
  // Kept, but not handed over again in the same run: the phones hear of it once.
  h.scheduler->advance(AppCoordinator::safetyIntervalSeconds);
  EXPECT_EQ(h.relay->alerts, std::vector<std::string>{"q9"});

  // Quit; the next start finds the file system writable again.
  h.coordinator.reset();
  fs::remove_all(h.dataFolder / "waiting.json");
  CoordinatorHarness next;
  next.clock.now = h.clock.now + 120;
  next.built.dataFolder = next.dataFolder = h.dataFolder;
  AppCoordinator& second = next.startWith({});
  EXPECT_EQ(waitingIDs(second), std::vector<std::string>{"q9"});
  EXPECT_EQ(WaitingListStore(h.dataFolder / "waiting.json").load().queue.waiting().size(), 1u);
  EXPECT_EQ(inboxFiles(), 0u) << "saved at last, its file goes";
}

// Once the disk takes it again, the safety timer saves what failed, though nothing changed:
// the question must not wait for a restart to be on disk.
TEST_F(AppCoordinatorInboxTest, AFailedSaveIsMadeByTheSafetyTimerOnceItCanBe) {
  fs::create_directories(h.dataFolder / "waiting.json" / "blocking");
  AppCoordinator& coordinator = h.startWith({});
  place(inbox(), "q.json", question("q9"));
  h.scheduler->advance(AppCoordinator::safetyIntervalSeconds);
  ASSERT_EQ(waitingIDs(coordinator), std::vector<std::string>{"q9"});
  ASSERT_EQ(inboxFiles(), 1u);

  fs::remove_all(h.dataFolder / "waiting.json");
  h.scheduler->advance(AppCoordinator::safetyIntervalSeconds);
  EXPECT_EQ(WaitingListStore(h.dataFolder / "waiting.json").load().queue.waiting().size(), 1u);
  EXPECT_EQ(inboxFiles(), 0u);
  EXPECT_EQ(h.relay->alerts, std::vector<std::string>{"q9"});
}

// Quit is the last chance for what failed: once the disk takes it again, the quit saves it
// (with the user's defaults), though nothing changed and the safety timer never came.
TEST_F(AppCoordinatorInboxTest, AFailedSaveIsMadeAtQuitOnceItCanBe) {
  fs::create_directories(h.dataFolder / "waiting.json" / "blocking");
  AppCoordinator& coordinator = h.startWith({});
  place(inbox(), "q.json", question("q9"));
  const int flushes = h.defaults.flushCount();
  h.scheduler->advance(AppCoordinator::safetyIntervalSeconds);
  ASSERT_EQ(waitingIDs(coordinator), std::vector<std::string>{"q9"});
  ASSERT_EQ(inboxFiles(), 1u);
  EXPECT_EQ(h.defaults.flushCount(), flushes + 1) << "the safety timer saves the defaults' failures too";

  fs::remove_all(h.dataFolder / "waiting.json");
  ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
  EXPECT_EQ(WaitingListStore(h.dataFolder / "waiting.json").load().queue.waiting().size(), 1u);
  EXPECT_EQ(inboxFiles(), 0u);
  EXPECT_EQ(h.defaults.flushCount(), flushes + 2);
}

TEST_F(AppCoordinatorInboxTest, AResolveRenamedOverItsQuestionIsNeverLost) {
  AppCoordinator& coordinator = h.startWith({});
  ASSERT_TRUE(fs::is_directory(inbox()));

  // An agent that asks and answers at once under one name for both, again and again; it
  // moves on once its answer was taken, so that it never replaces an unread answer itself.
  // Taking a question and then deleting its file by name loses an answer in about one try
  // in fifty here.
  std::atomic<bool> done = false;
  std::atomic<bool> stuck = false;
  std::thread agent([folder = inbox(), &done, &stuck] {
    for (int i = 0; i < 300 && !stuck; ++i) {
      const std::string id = "task-" + std::to_string(i);
      // A long question takes a while to read, as the answer lands.
      place(folder, "agent.json",
            R"({"id":")" + id + R"(","takeover":false,"body":")" + std::string(60000, 'x') + R"("})");
      // Answered a moment later, a little later each time, so that the answer lands at every
      // point of a pass.
      std::this_thread::sleep_for(std::chrono::microseconds(i % 40 * 25));
      place(folder, "agent.json", R"({"id":")" + id + R"(","action":"resolve"})");
      for (int wait = 0; fs::exists(folder / "agent.json"); ++wait) {
        if (wait == 100'000) {
          stuck = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    }
    done = true;
  });
  EXPECT_TRUE(testing::processEventsUntil([&] { return done.load(); }));
  agent.join();
  EXPECT_FALSE(stuck);
  EXPECT_EQ(inboxFiles(), 0u);
  EXPECT_EQ(waitingIDs(coordinator), std::vector<std::string>{});
}

TEST_F(AppCoordinatorInboxTest, AQuestionBehindTenThousandQuietMessagesStillTakesOver) {
  fs::create_directories(inbox());
  for (int i = 0; i < 10000; ++i)
    place(inbox(), "quiet-" + std::to_string(i) + ".json", question("quiet-" + std::to_string(i), false));
  place(inbox(), "urgent.json", question("urgent"));

  h.clock.now = SystemClock::now();
  h.startWith({});
  // Read part by part on the event loop, with no new file and no timer to wake the inbox.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !h.takeover->shows.empty(); }));
  ASSERT_TRUE(h.takeover->shows[0].alert.has_value());
  EXPECT_EQ(h.takeover->shows[0].alert->id, "urgent");
  EXPECT_EQ(inboxFiles(), 0u);
}

}  // namespace
}  // namespace pondrel
