#include "platform/files/DirectoryWatcher.h"

#include "support/app/EventWaiting.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

TEST(DirectoryWatcherTest, ReportsANewFileAndEndsWhenTheFolderGoes) {
  QTemporaryDir temporary;
  fs::path folder = fs::path(temporary.path().toStdString()) / "inbox";
  fs::create_directory(folder);

  DirectoryWatcher watcher(folder);
  QSignalSpy changed(&watcher, &DirectoryWatcher::changed);
  ASSERT_TRUE(watcher.start());

  std::ofstream(folder / "q.json") << "{}";
  ASSERT_TRUE(testing::processEventsUntil([&] { return changed.count() > 0; }));

  fs::remove_all(folder);
  // The removal itself is not reported, but the watch ends with it.
  EXPECT_TRUE(testing::processEventsUntil([&] { return !watcher.isWatching(); }));
}

TEST(DirectoryWatcherTest, MissingFolderCannotBeWatched) {
  QTemporaryDir temporary;
  DirectoryWatcher watcher(fs::path(temporary.path().toStdString()) / "absent");
  EXPECT_FALSE(watcher.start());
  EXPECT_FALSE(watcher.isWatching());
}

}  // namespace
}  // namespace pondrel
