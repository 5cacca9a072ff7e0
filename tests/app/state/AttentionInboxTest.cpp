/*
 * Tests AttentionInbox, which reads JSON message files that agents drop into a folder and hands
 * them over ordered by modification time, then by name. A read renames each file it takes to a
 * hidden name, and discardDelivered deletes those files once the list holding their messages is
 * saved. Until then a new file can reuse the old name, and a restarted inbox reads the unsaved
 * ones again. Files it cannot use are never parsed as messages; they are kept or deleted by age,
 * as the tests pin down. drain delivers through onMessages, spreads a backlog over event-loop
 * turns, and hands one retry task to the scheduler set in SetUp while a file may still be being
 * written.
 */
#include "app/state/AttentionInbox.h"

#include "platform/system/SystemClock.h"
#include "support/app/EventWaiting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

// Passed as now to read, so each file's age is exactly the offset drop gives it.
const Date kNow = Date::fromUnix(1735725610);  // 2025-01-01T10:00:10Z

class AttentionInboxTest : public ::testing::Test {
protected:
  // Declared before folder and inbox, which are built from its path in declaration order.
  QTemporaryDir temporary;
  fs::path folder = fs::path(temporary.path().toStdString()) / "inbox";
  AttentionInbox inbox{folder};
  // Retry tasks the inbox asks for; tests count them and run one by hand at a chosen clock instead
  // of waiting.
  std::vector<std::function<void()>> scheduled;

  void SetUp() override {
    fs::create_directories(folder);
    inbox.setRetryScheduler([this](std::function<void()> task) { scheduled.push_back(std::move(task)); });
  }

  // Sets both access and modification time, with the fraction in nanoseconds: kNow - 30.5 gives
  // tv_sec 1735725579 and tv_nsec 500000000.
  static void setModified(const fs::path& path, Date when) {
    double unix = when.toUnix();
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(std::floor(unix));
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>((unix - std::floor(unix)) * 1e9);
    // AT_SYMLINK_NOFOLLOW stamps a link itself rather than its target, which the link.json test
    // relies on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }

  // The time is set after the bytes are written, because writing resets the modification time to
  // the real now.
  fs::path drop(const std::string& name, const std::string& bytes, Date modified) {
    fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    setModified(path, modified);
    return path;
  }

  // The id is pasted in unescaped, so ids used with it must not contain quotes.
  static std::string message(const std::string& id) { return R"({"id":")" + id + R"(","title":"Need input"})"; }

  /// The folder's entries, by name.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Removes everything, including files already renamed to hidden names, so each case starts
  // empty.
  void clear() const {
    for (const auto& entry : fs::directory_iterator(folder))
      fs::remove_all(entry.path());
  }

  static std::vector<std::string> ids(const AttentionInbox::Pass& pass) {
    std::vector<std::string> result;
    for (const auto& m : pass.messages)
      result.push_back(m.id);
    return result;
  }
};

TEST_F(AttentionInboxTest, ReadsOldestFirstThenByNameAndDeletesWhatItReadOnceItIsSaved) {
  // Oldest first: a (-9), b (-8), c (-7); then y and z share -5 and go by name.
  drop("c.json", message("third"), kNow - 7);
  drop("a.json", message("first"), kNow - 9);
  drop("b.json", message("second"), kNow - 8);
  drop("z.json", message("tie-z"), kNow - 5);
  drop("y.json", message("tie-y"), kNow - 5);

  auto pass = inbox.read(kNow);
  EXPECT_EQ(ids(pass), (std::vector<std::string>{"first", "second", "third", "tie-y", "tie-z"}));
  EXPECT_FALSE(pass.wantsRetry);
  EXPECT_FALSE(pass.stoppedAtLimit);
  // Read but not yet saved: the files wait under private names, and the agents' names are free.
  EXPECT_EQ(entries().size(), 5u);
  for (const std::string& name : entries())
    EXPECT_EQ(name.front(), '.') << name;
  // The renamed files are not listed again by this instance.
  EXPECT_TRUE(inbox.read(kNow).messages.empty()) << "what was handed over is not handed over twice";

  inbox.discardDelivered();
  // Discarding deletes every renamed file, leaving the folder empty.
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, OnlyTheFileThatWasReadGoesAndAnUnsavedOneIsReadAgainAfterARestart) {
  drop("q.json", message("q1"), kNow - 9);
  // q.json is taken and moved aside under a hidden name.
  EXPECT_EQ(ids(inbox.read(kNow)), std::vector<std::string>{"q1"});
  // Its resolve, renamed over the question's name once the question was taken.
  drop("q.json", R"({"id":"q1","action":"resolve"})", kNow - 8);
  // Deletes only the renamed q1 file, not the new q.json.
  inbox.discardDelivered();
  EXPECT_EQ(entries(), std::set<std::string>{"q.json"});
  drop("p.json", message("q2"), kNow - 7);
  auto next = inbox.read(kNow);
  ASSERT_EQ(next.messages.size(), 2u);
  // The resolve at -8 comes before q2 at -7.
  EXPECT_EQ(next.messages[0].kind, AttentionMessage::Kind::resolve);

  // The run ends before its list is saved: the next one reads both again, in their order,
  // received when their files were written.
  AttentionInbox restarted(folder);
  auto again = restarted.read(kNow + 60);
  ASSERT_EQ(again.messages.size(), 2u);
  EXPECT_EQ(again.messages[0].kind, AttentionMessage::Kind::resolve);
  EXPECT_EQ(again.messages[1].id, "q2");
  // createdAt is the file's modification time (kNow - 7), not the restart's now of kNow + 60.
  EXPECT_NEAR(again.messages[1].alert.createdAt - (kNow - 7), 0, 1e-6);
  restarted.discardDelivered();
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, TheFilesModificationTimeIsTheReceiveTime) {
  drop("a.json", message("a"), kNow - 30.5);
  auto pass = inbox.read(kNow);
  ASSERT_EQ(pass.messages.size(), 1u);
  // The half second survives: the receive time keeps the nanosecond fraction setModified wrote.
  EXPECT_NEAR(pass.messages[0].alert.createdAt - (kNow - 30.5), 0, 1e-6);
}

TEST_F(AttentionInboxTest, ReadsUpToTheSizeLimitAndDeletesLargerFilesUnread) {
  auto padded = [](const std::string& id, std::size_t size) {
    std::string text = message(id);
    // Pads with spaces to exactly size bytes, which only works when size is at least the message's
    // length.
    return text + std::string(size - text.size(), ' ');
  };
  drop("exact.json", padded("exact", AttentionInbox::maxFileBytes), kNow - 10);
  // One byte over the limit is deleted without being read.
  drop("over.json", padded("over", AttentionInbox::maxFileBytes + 1), kNow - 10);

  auto pass = inbox.read(kNow);
  EXPECT_EQ(ids(pass), std::vector<std::string>{"exact"});
  // The one entry left is exact.json under its hidden name.
  EXPECT_EQ(entries().size(), 1u);
  inbox.discardDelivered();
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, TakesAtMostTwoHundredFilesAPass) {
  for (int i = 0; i < 250; ++i)
    drop("m" + std::to_string(1000 + i) + ".json", message(std::to_string(i)), kNow - 1000 + i);

  auto first = inbox.read(kNow);
  ASSERT_EQ(first.messages.size(), 200u);
  EXPECT_EQ(first.messages.front().id, "0");
  EXPECT_EQ(first.messages.back().id, "199");
  // Tells the caller more files remain beyond the 200 taken.
  EXPECT_TRUE(first.stoppedAtLimit);
  // The first 200 are hidden now, so this pass takes the remaining 50.
  auto second = inbox.read(kNow);
  ASSERT_EQ(second.messages.size(), 50u);
  EXPECT_EQ(second.messages.front().id, "200");
  EXPECT_FALSE(second.stoppedAtLimit);
  inbox.discardDelivered();
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, ABacklogIsReadPassAfterPassWithoutWaitingForANewFile) {
  std::vector<std::size_t> batches;
  inbox.onMessages = [&](const std::vector<AttentionMessage>& messages) {
    batches.push_back(messages.size());
    // Discards each batch as a saved list would, so the folder empties pass by pass.
    inbox.discardDelivered();
  };
  for (int i = 0; i < 450; ++i)
    drop("m" + std::to_string(1000 + i) + ".json", message(std::to_string(i)), kNow - 1000 + i);

  // One pass is made at once; the rest waits for later event-loop turns.
  inbox.drain(kNow);
  EXPECT_EQ(batches, std::vector<std::size_t>{200});
  // The rest comes on the following turns of the event loop, not at once.
  ASSERT_TRUE(testing::processEventsUntil([&] { return batches.size() == 3; }));
  EXPECT_EQ(batches, (std::vector<std::size_t>{200, 200, 50}));
  EXPECT_TRUE(fs::is_empty(folder));
  // The backlog continues without the retry scheduler, which is kept for half-written files.
  EXPECT_TRUE(scheduled.empty());
}

TEST_F(AttentionInboxTest, HiddenFilesNeverKeepMessagesFromBeingSeen) {
  // Agents' files half written under hidden names, more than a pass lists.
  for (int i = 0; i < 15000; ++i)
    std::ofstream(folder / (".partial-" + std::to_string(i))) << "{";
  // The real clock, since these hidden files carry the real time they were written; against the
  // fixed kNow they would look far in the future.
  const Date now = SystemClock::now();
  for (int i = 0; i < 30; ++i)
    drop("q" + std::to_string(i) + ".json", message("q" + std::to_string(i)), now - 5);

  auto pass = inbox.read(now);
  // All 30 are read even though 15000 hidden files come before them in the folder.
  EXPECT_EQ(pass.messages.size(), 30u);
  inbox.discardDelivered();
  // Hidden files this young are neither read nor deleted.
  EXPECT_EQ(entries().size(), 15000u) << "young hidden files stay";
}

TEST_F(AttentionInboxTest, StrayFilesAreNeverParsedAndGoOnceAnHourAway) {
  struct Case {
    const char* name;
    double age;
    bool kept;
  };
  // None is a plain lowercase .json name that is not hidden; at 600 s such a file stays, at 7200 s
  // it goes, and one dated 7200 s in the future goes too.
  const Case cases[] = {
      {"X.JSON", 600, true},    {"X.JSON", 7200, false},     {".a.json", 600, true}, {".a.json", 7200, false},
      {"draft.tmp", 600, true}, {"draft.tmp", -7200, false}, {"json", 7200, false},  {"a.json.part", 7200, false},
  };
  for (const auto& c : cases) {
    fs::path path = drop(c.name, message("stray"), kNow - c.age);
    auto pass = inbox.read(kNow);
    EXPECT_TRUE(pass.messages.empty()) << c.name;
    // Strays are never parsed, so none asks for a retry.
    EXPECT_FALSE(pass.wantsRetry) << c.name;
    EXPECT_EQ(fs::exists(path), c.kept) << c.name << " " << c.age;
    // Removes whatever is left, so each case sees only its own file.
    fs::remove(path);
  }
}

TEST_F(AttentionInboxTest, FoldersAreNeverReadOrDeleted) {
  fs::create_directory(folder / "sub.json");
  fs::create_directory(folder / "old");
  // Directories are left even when they are named .json or are two hours old.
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
  // A bad file stays while it may still be written: here from 0.5 s in the future to under 2 s
  // old; 1 s ahead or 2 s old and it is deleted.
  const Case cases[] = {
      {"half written 0.5 s ago", 0.5, true}, {"just now", 0, true},         {"0.5 s in the future", -0.5, true},
      {"1 s in the future", -1, false},      {"exactly 2 s ago", 2, false}, {"5 s ago", 5, false},
  };
  for (const auto& c : cases) {
    // Truncated JSON, as an agent mid-write would leave it.
    drop("q.json", R"({"id":"q1","ti)", kNow - c.age);
    auto pass = inbox.read(kNow);
    EXPECT_TRUE(pass.messages.empty()) << c.name;
    // A retry is wanted exactly when the bad file is kept.
    EXPECT_EQ(pass.wantsRetry, c.kept) << c.name;
    EXPECT_EQ(entries().size(), c.kept ? 1u : 0u) << c.name;
    clear();
  }
}

TEST_F(AttentionInboxTest, AFifoIsSkippedWithoutBlocking) {
  // Opening a FIFO for reading blocks until a writer appears, so a read that tried it would hang
  // here.
  ASSERT_EQ(::mkfifo((folder / "q.json").c_str(), 0600), 0);
  setModified(folder / "q.json", kNow - 0.5);
  auto fresh = inbox.read(kNow);
  EXPECT_TRUE(fresh.messages.empty());
  // It is 0.5 s old and may still be written, so it is kept and a retry is asked for.
  EXPECT_TRUE(fresh.wantsRetry);
  ASSERT_EQ(entries().size(), 1u);
  // Looked up by whatever name it has now; it is still a FIFO.
  EXPECT_TRUE(fs::is_fifo(folder / *entries().begin()));

  // At 3.5 s old it is deleted.
  auto later = inbox.read(kNow + 3);
  EXPECT_FALSE(later.wantsRetry);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttentionInboxTest, AFileThatCannotBeOpenedGoesOnceItIsOldEnough) {
  drop("target", message("behind a link"), kNow - 3);
  // A link named like a message, pointing to a file without .json.
  fs::create_symlink(folder / "target", folder / "link.json");
  // Stamps the link itself, 3 s old.
  setModified(folder / "link.json", kNow - 3);
  auto pass = inbox.read(kNow);
  EXPECT_TRUE(pass.messages.empty());
  // The link is deleted without being followed; the target is a stray under an hour old, so it
  // stays.
  EXPECT_EQ(entries(), std::set<std::string>{"target"});
}

TEST_F(AttentionInboxTest, AnInboxThatIsALinkIsNeitherReadNorCleared) {
  fs::path elsewhere = folder.parent_path() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms(0755));
  const std::vector<std::pair<std::string, std::string>> files{
      {"notes.txt", "old notes"}, {".hidden", ""}, {"q.json", message("q1")}, {"bad.json", "{"}};
  for (const auto& [name, bytes] : files) {
    std::ofstream(elsewhere / name) << bytes;
    setModified(elsewhere / name, kNow - 7200);
  }
  fs::path linked = folder.parent_path() / "linked-inbox";
  fs::create_directory_symlink(elsewhere, linked);

  // The inbox path is a link to another folder, which it refuses.
  AttentionInbox refusing(linked);
  refusing.start();
  // start does not watch through the link.
  EXPECT_FALSE(refusing.isWatching());
  auto pass = refusing.read(kNow);
  EXPECT_TRUE(pass.messages.empty());
  refusing.discardDelivered();
  for (const auto& [name, bytes] : files)
    EXPECT_TRUE(fs::exists(elsewhere / name)) << name;
  // Nothing was added or renamed there: exactly the four files remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 4);
  // start did not narrow the linked folder to owner-only either.
  EXPECT_EQ(fs::status(elsewhere).permissions(), fs::perms(0755)) << "nothing there is changed either";
}

TEST_F(AttentionInboxTest, ALinkAtTheFoldersPlaceIsToldOnceEachTimeItTakesThePlaceOfAFolder) {
  int told = 0;
  inbox.onRefusedFolder = [&] { ++told; };
  fs::path elsewhere = folder.parent_path() / "elsewhere";
  fs::path aside = folder.parent_path() / "inbox.aside";
  fs::create_directory(elsewhere);
  auto putLink = [&] {
    fs::rename(folder, aside);
    fs::create_directory_symlink(elsewhere, folder);
  };
  auto putFolderBack = [&] {
    fs::remove(folder);
    fs::rename(aside, folder);
  };

  inbox.read(kNow);
  putLink();
  // The first read after the folder becomes a link tells once.
  inbox.read(kNow);
  inbox.read(kNow + 60);
  EXPECT_EQ(told, 1) << "once while it stays";
  putFolderBack();
  inbox.read(kNow + 120);
  // A read after the folder is restored tells nothing.
  EXPECT_EQ(told, 1);
  putLink();
  inbox.read(kNow + 180);
  // The link coming back is a new refusal and is told again.
  EXPECT_EQ(told, 2);
}

TEST_F(AttentionInboxTest, AHalfWrittenFileIsRetriedOnceTwoSecondsLater) {
  std::vector<std::vector<std::string>> batches;
  inbox.onMessages = [&](const std::vector<AttentionMessage>& messages) {
    batches.emplace_back();
    for (const auto& m : messages)
      batches.back().push_back(m.id);
  };
  drop("done.json", message("done"), kNow - 10);
  // Half written 0.5 s ago, so it is kept and a retry is asked for.
  drop("half.json", R"({"id":"half","ti)", kNow - 0.5);

  inbox.drain(kNow);
  EXPECT_EQ(batches, (std::vector<std::vector<std::string>>{{"done"}}));
  EXPECT_TRUE(inbox.retryPending());
  // Exactly one task reaches the scheduler.
  ASSERT_EQ(scheduled.size(), 1u);

  // More changes while a retry is pending schedule no second one, and an empty pass
  // delivers nothing.
  inbox.drain(kNow + 0.1);
  // A drain while the retry is pending schedules no second task.
  EXPECT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(batches.size(), 1u);

  // The retry then reads at kNow + 2, when half.json is 2.5 s old and past its window.
  inbox.setClock([] { return kNow + 2.0; });
  scheduled[0]();
  EXPECT_FALSE(inbox.retryPending());
  // The half-written file is deleted rather than retried again.
  EXPECT_FALSE(fs::exists(folder / "half.json"));
  EXPECT_EQ(scheduled.size(), 1u);
  // The retry pass found nothing, so nothing was delivered.
  EXPECT_EQ(batches.size(), 1u);
}

TEST_F(AttentionInboxTest, AMissingFolderGivesAnEmptyPass) {
  AttentionInbox missing(folder / "absent");
  // A folder that does not exist is not an error: the pass is empty and asks for no retry.
  auto pass = missing.read(kNow);
  EXPECT_TRUE(pass.messages.empty());
  EXPECT_FALSE(pass.wantsRetry);
}

TEST_F(AttentionInboxTest, StartMakesAPrivateFolderAndWatchesIt) {
  // Neither level exists yet; start makes the folder.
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
  // Only the permission bits are compared.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(watched.isWatching());

  // Written elsewhere and moved in whole, as agents are asked to.
  fs::path outside = folder / "q.tmp";
  // Written outside the inbox and renamed in, so the watcher never sees a partial file.
  std::ofstream(outside) << message("watched");
  fs::rename(outside, fresh / "q.json");
  // Delivery comes from the watcher on an event-loop turn, not from a read call.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::string>{"watched"});
}

}  // namespace
}  // namespace pondrel
