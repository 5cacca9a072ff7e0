#include "app/state/AttentionInbox.h"

#include "support/app/EventWaiting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

const Date kNow = Date::fromUnix(1735725610);  // 2025-01-01T10:00:10Z

class AttentionInboxTest : public ::testing::Test {
protected:
  QTemporaryDir temporary;
  fs::path folder = fs::path(temporary.path().toStdString()) / "inbox";
  AttentionInbox inbox{folder};
  std::vector<std::function<void()>> scheduled;

  void SetUp() override {
    fs::create_directories(folder);
    inbox.setRetryScheduler([this](std::function<void()> task) { scheduled.push_back(std::move(task)); });
  }

  static void setModified(const fs::path& path, Date when) {
    double unix = when.toUnix();
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(std::floor(unix));
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>((unix - std::floor(unix)) * 1e9);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }

  fs::path drop(const std::string& name, const std::string& bytes, Date modified) {
    fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    setModified(path, modified);
    return path;
  }

  static std::string message(const std::string& id) { return R"({"id":")" + id + R"(","title":"Need input"})"; }

  static std::vector<std::string> ids(const AttentionInbox::Pass& pass) {
    std::vector<std::string> result;
    for (const auto& m : pass.messages)
      result.push_back(m.id);
    return result;
  }
};

TEST_F(AttentionInboxTest, ReadsOldestFirstThenByNameAndDeletesWhatItRead) {
  drop("c.json", message("third"), kNow - 7);
  drop("a.json", message("first"), kNow - 9);
  drop("b.json", message("second"), kNow - 8);
  drop("z.json", message("tie-z"), kNow - 5);
  drop("y.json", message("tie-y"), kNow - 5);

  auto pass = inbox.read(kNow);
  EXPECT_EQ(ids(pass), (std::vector<std::string>{"first", "second", "third", "tie-y", "tie-z"}));
  EXPECT_FALSE(pass.wantsRetry);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, TheFilesModificationTimeIsTheReceiveTime) {
  drop("a.json", message("a"), kNow - 30.5);
  auto pass = inbox.read(kNow);
  ASSERT_EQ(pass.messages.size(), 1u);
  EXPECT_NEAR(pass.messages[0].alert.createdAt - (kNow - 30.5), 0, 1e-6);
}

TEST_F(AttentionInboxTest, ReadsUpToTheSizeLimitAndDeletesLargerFilesUnread) {
  auto padded = [](const std::string& id, std::size_t size) {
    std::string text = message(id);
    return text + std::string(size - text.size(), ' ');
  };
  drop("exact.json", padded("exact", AttentionInbox::maxFileBytes), kNow - 10);
  drop("over.json", padded("over", AttentionInbox::maxFileBytes + 1), kNow - 10);

  auto pass = inbox.read(kNow);
  EXPECT_EQ(ids(pass), std::vector<std::string>{"exact"});
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, TakesAtMostTwoHundredFilesAPass) {
  for (int i = 0; i < 250; ++i)
    drop("m" + std::to_string(1000 + i) + ".json", message(std::to_string(i)), kNow - 1000 + i);

  auto first = inbox.read(kNow);
  ASSERT_EQ(first.messages.size(), 200u);
  EXPECT_EQ(first.messages.front().id, "0");
  EXPECT_EQ(first.messages.back().id, "199");
  auto second = inbox.read(kNow);
  ASSERT_EQ(second.messages.size(), 50u);
  EXPECT_EQ(second.messages.front().id, "200");
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, StrayFilesAreNeverParsedAndGoOnceAnHourAway) {
  struct Case {
    const char* name;
    double age;
    bool kept;
  };
  const Case cases[] = {
      {"X.JSON", 600, true},    {"X.JSON", 7200, false},     {".a.json", 600, true}, {".a.json", 7200, false},
      {"draft.tmp", 600, true}, {"draft.tmp", -7200, false}, {"json", 7200, false},  {"a.json.part", 7200, false},
  };
  for (const auto& c : cases) {
    fs::path path = drop(c.name, message("stray"), kNow - c.age);
    auto pass = inbox.read(kNow);
    EXPECT_TRUE(pass.messages.empty()) << c.name;
    EXPECT_FALSE(pass.wantsRetry) << c.name;
    EXPECT_EQ(fs::exists(path), c.kept) << c.name << " " << c.age;
    fs::remove(path);
  }
}

TEST_F(AttentionInboxTest, FoldersAreNeverReadOrDeleted) {
  fs::create_directory(folder / "sub.json");
  fs::create_directory(folder / "old");
  setModified(folder / "sub.json", kNow - 7200);
  setModified(folder / "old", kNow - 7200);
  auto pass = inbox.read(kNow);
  EXPECT_TRUE(pass.messages.empty());
  EXPECT_TRUE(fs::exists(folder / "sub.json"));
  EXPECT_TRUE(fs::exists(folder / "old"));
}

TEST_F(AttentionInboxTest, InvalidFilesAreKeptOnlyWhileTheyMayStillBeWritten) {
  struct Case {
    const char* name;
    double age;
    bool kept;
  };
  const Case cases[] = {
      {"half written 0.5 s ago", 0.5, true}, {"just now", 0, true},         {"0.5 s in the future", -0.5, true},
      {"1 s in the future", -1, false},      {"exactly 2 s ago", 2, false}, {"5 s ago", 5, false},
  };
  for (const auto& c : cases) {
    fs::path path = drop("q.json", R"({"id":"q1","ti)", kNow - c.age);
    auto pass = inbox.read(kNow);
    EXPECT_TRUE(pass.messages.empty()) << c.name;
    EXPECT_EQ(pass.wantsRetry, c.kept) << c.name;
    EXPECT_EQ(fs::exists(path), c.kept) << c.name;
    fs::remove(path);
  }
}

TEST_F(AttentionInboxTest, AFifoIsSkippedWithoutBlocking) {
  ASSERT_EQ(::mkfifo((folder / "q.json").c_str(), 0600), 0);
  setModified(folder / "q.json", kNow - 0.5);
  auto fresh = inbox.read(kNow);
  EXPECT_TRUE(fresh.messages.empty());
  EXPECT_TRUE(fresh.wantsRetry);
  EXPECT_TRUE(fs::exists(folder / "q.json"));

  auto later = inbox.read(kNow + 3);
  EXPECT_FALSE(later.wantsRetry);
  EXPECT_FALSE(fs::exists(folder / "q.json"));
}

TEST_F(AttentionInboxTest, AFileThatCannotBeOpenedGoesOnceItIsOldEnough) {
  drop("target", message("behind a link"), kNow - 3);
  fs::create_symlink(folder / "target", folder / "link.json");
  setModified(folder / "link.json", kNow - 3);
  auto pass = inbox.read(kNow);
  EXPECT_TRUE(pass.messages.empty());
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "link.json")));
  EXPECT_TRUE(fs::exists(folder / "target"));
}

TEST_F(AttentionInboxTest, AHalfWrittenFileIsRetriedOnceTwoSecondsLater) {
  std::vector<std::vector<std::string>> batches;
  inbox.onMessages = [&](const std::vector<AttentionMessage>& messages) {
    batches.emplace_back();
    for (const auto& m : messages)
      batches.back().push_back(m.id);
  };
  drop("done.json", message("done"), kNow - 10);
  drop("half.json", R"({"id":"half","ti)", kNow - 0.5);

  inbox.drain(kNow);
  EXPECT_EQ(batches, (std::vector<std::vector<std::string>>{{"done"}}));
  EXPECT_TRUE(inbox.retryPending());
  ASSERT_EQ(scheduled.size(), 1u);

  // More changes while a retry is pending schedule no second one, and an empty pass
  // delivers nothing.
  inbox.drain(kNow + 0.1);
  EXPECT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(batches.size(), 1u);

  inbox.setClock([] { return kNow + 2.0; });
  scheduled[0]();
  EXPECT_FALSE(inbox.retryPending());
  EXPECT_FALSE(fs::exists(folder / "half.json"));
  EXPECT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(batches.size(), 1u);
}

TEST_F(AttentionInboxTest, AMissingFolderGivesAnEmptyPass) {
  AttentionInbox missing(folder / "absent");
  auto pass = missing.read(kNow);
  EXPECT_TRUE(pass.messages.empty());
  EXPECT_FALSE(pass.wantsRetry);
}

TEST_F(AttentionInboxTest, StartMakesAPrivateFolderAndWatchesIt) {
  fs::path fresh = folder / "Pondrel" / "inbox";
  AttentionInbox watched(fresh);
  std::vector<std::string> received;
  watched.onMessages = [&](const std::vector<AttentionMessage>& messages) {
    for (const auto& m : messages)
      received.push_back(m.id);
  };
  watched.start();
  struct stat info {};
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(watched.isWatching());

  // Written elsewhere and moved in whole, as agents are asked to.
  fs::path outside = folder / "q.tmp";
  std::ofstream(outside) << message("watched");
  fs::rename(outside, fresh / "q.json");
  ASSERT_TRUE(testing::processEventsUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::string>{"watched"});
}

}  // namespace
}  // namespace pondrel
