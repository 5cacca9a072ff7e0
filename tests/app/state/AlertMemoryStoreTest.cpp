/*
 * Tests AlertMemoryStore, which saves four collections of alert ids as one JSON file and loads
 * them back. Each test gets a fresh temporary folder. writeRaw plants bytes and a mode directly,
 * so a test can start from an older or broken file, and readRaw returns the bytes so a test can
 * check what save wrote or that load left a file untouched. Saves are checked for their exact
 * text, for owner-only modes on file and folder, and for the error they return when the folder
 * cannot be made; anything but the stored form loads as an empty Saved.
 */
#include "app/state/AlertMemoryStore.h"

#include "core/base/Json.h"
#include "support/platform/FileMode.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

class AlertMemoryStoreTest : public ::testing::Test {
protected:
  // Declared first because members are initialized in declaration order, and folder and store are
  // built from this directory's path.
  QTemporaryDir temporary;
  fs::path folder = fs::path(temporary.path().toStdString()) / "Pondrel";
  // The folder does not exist yet; save is what creates it.
  AlertMemoryStore store{folder / "alerts.json"};

  // Writes straight to the store's path, bypassing save, to stage a file left by an earlier run;
  // the default 0644 is wider than the 0600 a save leaves.
  void writeRaw(const std::string& bytes, mode_t mode = 0644) {
    fs::create_directories(folder);
    std::ofstream(store.file(), std::ios::binary) << bytes;
    ::chmod(store.file().c_str(), mode);
  }
  std::string readRaw() const {
    std::ifstream in(store.file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(AlertMemoryStoreTest, RoundTripsWithTheExactKeysAndIntegerInstants) {
  // The aggregate order is handled, snoozedUntil, shownHeadsUps, knownEnds, as the expected text
  // below shows, while the file writes its keys sorted by name.
  AlertMemoryStore::Saved saved{
      {"evt|1", "evt|2"},
      {{"evt|1", Date::fromUnix(1735689600)}},
      {"heads|up"},
      {{"evt|1", Date{757382400.5}}},
  };
  store.save(saved);

  // fromUnix(1735689600) is written as 757382400, the Date's own count, which is 978307200 below
  // the Unix one; a whole instant is written with no fraction, while 757382400.5 keeps its .5.
  EXPECT_EQ(readRaw(), R"({"handled":["evt|1","evt|2"],"knownEnds":{"evt|1":757382400.5},)"
                       R"("shownHeadsUps":["heads|up"],"snoozedUntil":{"evt|1":757382400}})");
  EXPECT_EQ(store.load(), saved);
  // Both modes come from a single save: the file is owner read/write and the folder owner-only.
  EXPECT_EQ(testing::modeOf(store.file()), 0600u);
  EXPECT_EQ(testing::modeOf(folder), 0700u);
}

TEST_F(AlertMemoryStoreTest, AnOlderWideFileBecomesOwnerOnly) {
  writeRaw("{}", 0644);
  // An empty Saved still writes all four keys, as empty containers.
  store.save({});
  EXPECT_EQ(testing::modeOf(store.file()), 0600u);
  EXPECT_EQ(readRaw(), R"({"handled":[],"knownEnds":{},"shownHeadsUps":[],"snoozedUntil":{}})");
}

TEST_F(AlertMemoryStoreTest, AFailedWriteKeepsTheOldContentButStillNarrowsIt) {
  // Root can write into a read-only folder, so the failure this test needs would not happen.
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders";
  // With the folder at 0500 no new file can be made in it, so the save's write fails while the old
  // file stays readable.
  writeRaw("{}", 0644);
  ::chmod(folder.c_str(), 0500);
  store.save({{"a"}, {}, {}, {}});
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(readRaw(), "{}");
  // The mode is narrowed even though the content stays "{}".
  EXPECT_EQ(testing::modeOf(store.file()), 0600u);
}

// The state files' folder: a failed save names the folder the system refused and why.
TEST_F(AlertMemoryStoreTest, AFolderThatCannotBeMadeIsTheCauseOfTheFailedSave) {
  const fs::path root(temporary.path().toStdString());
  fs::create_directory(root / "locked");
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    fs::path folder;
    std::string cause;
    bool asRoot;
  };
  // A regular file where the folder belongs fails even for root, so that case runs everywhere; the
  // locked parent is skipped for root.
  const Case cases[] = {
      {folder, "Not a directory", true},
      // Root makes folders in read-only ones.
      {root / "locked" / "Pondrel", "Permission denied", false},
  };
  // A file where the folder should be.
  std::ofstream(folder) << "in the way";
  for (const Case& c : cases) {
    // Skips only the cases that root would get past.
    if (::geteuid() == 0 && !c.asRoot)
      continue;
    SCOPED_TRACE(c.folder.string());
    AlertMemoryStore memory(c.folder / "alerts.json");
    SaveOutcome saved = memory.save({{"a"}, {}, {}, {}});
    ASSERT_FALSE(saved);
    // The error names the store's file, and its reason is the folder path, a colon and the
    // system's message.
    EXPECT_EQ(saved.error(), (SaveError{memory.file(), c.folder.string() + ": " + c.cause}));
  }
  // Gives the owner back write access so the temporary directory can delete the locked folder.
  fs::permissions(root / "locked", fs::perms::owner_all);
}

TEST_F(AlertMemoryStoreTest, AnythingButTheStoredFormLoadsEmptyAndIsLeftAlone) {
  EXPECT_EQ(store.load(), AlertMemoryStore::Saved{});  // missing file
  // The cases are: not JSON, not an object, knownEnds missing, knownEnds null, a number among
  // handled, and a string as a snooze end.
  const char* unreadable[] = {
      "not json",
      "[]",
      R"({"handled":[],"snoozedUntil":{},"shownHeadsUps":[]})",
      R"({"handled":[],"snoozedUntil":{},"shownHeadsUps":[],"knownEnds":null})",
      R"({"handled":[1],"snoozedUntil":{},"shownHeadsUps":[],"knownEnds":{}})",
      R"({"handled":[],"snoozedUntil":{"a":"soon"},"shownHeadsUps":[],"knownEnds":{}})",
  };
  for (const char* bytes : unreadable) {
    writeRaw(bytes);
    EXPECT_EQ(store.load(), AlertMemoryStore::Saved{}) << bytes;
    // Loading never rewrites or removes a file it cannot read.
    EXPECT_EQ(readRaw(), bytes);
  }
}

TEST_F(AlertMemoryStoreTest, AnIdThatIsNotUtf8StillSavesTheRest) {
  // "\xC3" is a lone UTF-8 lead byte, so this id is not valid UTF-8.
  store.save({{"ok", std::string("bad\xC3")}, {}, {}, {}});
  auto loaded = store.load();
  EXPECT_TRUE(loaded.handled.contains("ok"));
  // Both ids come back; only the count checks the bad one, not its bytes.
  EXPECT_EQ(loaded.handled.size(), 2u);
}

}  // namespace
}  // namespace pondrel
