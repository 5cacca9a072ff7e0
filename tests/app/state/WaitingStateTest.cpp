/*
 * Checks that WaitingListStore saves the attention queue and the link alert IDs as compact JSON
 * and loads them back, and that any malformed file loads as an empty list. Also checks
 * StaleTakeover's two tests for when a meeting or an attention takeover has gone stale.
 */
#include "app/state/WaitingListStore.h"
#include "core/planning/StaleTakeover.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

const Date kNow = Date::fromUnix(1735689600);  // 2025-01-01T00:00:00Z

// Every alert shares kNow as its creation time, so only id and kind tell them apart.
AttentionAlert alert(std::string id, AttentionAlert::Kind kind = AttentionAlert::Kind::question) {
  AttentionAlert a;
  a.id = std::move(id);
  a.source = "Claude";
  a.kind = kind;
  a.title = "Need input";
  a.createdAt = kNow;
  return a;
}

// The folder does not exist until a save or writeRaw creates it.
class WaitingListStoreTest : public ::testing::Test {
protected:
  QTemporaryDir temporary;
  fs::path folder = fs::path(temporary.path().toStdString()) / "Pondrel";
  WaitingListStore store{folder / "waiting.json"};

  void writeRaw(const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream(store.file(), std::ios::binary) << bytes;
  }
};

TEST_F(WaitingListStoreTest, RoundTripsTheQueueWithoutItsHold) {
  WaitingListStore::Saved saved;
  saved.queue.add(alert("a"));
  saved.queue.add(alert("b", AttentionAlert::Kind::done));
  saved.queue.remind("a", kNow + 600);
  saved.linkAlertIDs = {"b"};
  store.save(saved);

  // The hold is applied only after this copy is taken, so a load that matches it shows the hold is
  // not saved.
  auto expected = saved;
  saved.queue.hold(kNow + 120);
  store.save(saved);
  EXPECT_EQ(store.load(), expected);

  struct stat info {};
  ASSERT_EQ(::stat(store.file().c_str(), &info), 0);
  // The saved file is readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::ifstream in(store.file());
  std::string text(std::istreambuf_iterator<char>(in), {});
  auto value = json::parse(text);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->size(), 2u);
  EXPECT_EQ((*value)["linkAlertIDs"], Json::array({"b"}));
  // The date is compared as exact dumped text, so it is stored as a bare number.
  EXPECT_EQ((*value)["queue"]["waiting"][0]["createdAt"].dump(), "757382400");
  EXPECT_EQ(text, value->dump());  // compact
}

// A missing file, a missing key such as seen, queue or linkAlertIDs, or an alert with missing
// fields each loads as the empty value.
TEST_F(WaitingListStoreTest, AnythingMalformedLoadsAsAnEmptyList) {
  EXPECT_EQ(store.load(), WaitingListStore::Saved{});
  const char* unreadable[] = {
      R"({"queue":{"waiting":[],"remindAt":{},"seen":[]}})",
      R"({"linkAlertIDs":[]})",
      R"({"queue":{"waiting":[],"remindAt":{}},"linkAlertIDs":[]})",
      R"({"queue":{"waiting":[{"id":"a"}],"remindAt":{},"seen":[]},"linkAlertIDs":[]})",
      "[]",
      "{",
  };
  for (const char* bytes : unreadable) {
    writeRaw(bytes);
    EXPECT_EQ(store.load(), WaitingListStore::Saved{}) << bytes;
  }
}

// A meeting is over once now reaches the latest end: exactly at tenThirty counts, one second
// earlier does not, and an empty list is never over.
TEST(StaleTakeoverTest, AMeetingTakeoverIsStaleOnceEveryShownMeetingEnded) {
  const Date ten = kNow + 36000, tenThirty = kNow + 37800;
  struct Case {
    std::vector<Date> ends;
    Date now;
    bool over;
  };
  const Case cases[] = {
      {{ten, tenThirty}, tenThirty, true},
      {{ten, tenThirty}, tenThirty - 1, false},
      {{}, tenThirty, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StaleTakeover::meetingIsOver(c.ends, c.now), c.over);
}

// With no alert id the takeover is never gone; with an id it is gone only when no waiting alert
// has that id.
TEST(StaleTakeoverTest, AnAttentionTakeoverIsStaleOnceItsAlertIsNoLongerWaiting) {
  EXPECT_FALSE(StaleTakeover::attentionIsGone(std::nullopt, {}));
  EXPECT_TRUE(StaleTakeover::attentionIsGone("a", {}));
  EXPECT_FALSE(StaleTakeover::attentionIsGone("a", {alert("b"), alert("a")}));
  EXPECT_TRUE(StaleTakeover::attentionIsGone("a", {alert("b")}));
}

}  // namespace
}  // namespace pondrel
