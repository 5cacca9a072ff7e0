/*
 * Tests LockKeeper, which watches a DataFolderLock that is already held. Removing the lock file,
 * or the folder that holds it, drops the hold, and the keeper must take the lock again while
 * events are processed. If another lock claims the folder before the keeper reacts, the keeper
 * writes one message to standard error and the first lock stays unheld.
 */
#include "app/program/LockKeeper.h"

#include "support/app/EventWaiting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace pondrel {
namespace {

namespace fs = std::filesystem;
using State = DataFolderLock::State;
using namespace std::chrono_literals;

TEST(LockKeeperTest, TheLockIsTakenAgainAtOnceWhenItsFileOrItsFolderGoes) {
  QTemporaryDir base;
  const fs::path data = fs::path(base.path().toStdString()) / "data";
  DataFolderLock lock(data / "Pondrel");
  ASSERT_EQ(lock.take(), State::held);
  LockKeeper keeper(lock);

  // The first pass removes just the lock file; the second removes the parent folder, which takes
  // the lock's own folder with it.
  for (const fs::path& removed : {lock.file(), data}) {
    SCOPED_TRACE(removed.string());
    fs::remove_all(removed);
    EXPECT_FALSE(lock.isHeld());
    ASSERT_TRUE(testing::processEventsUntil([&] { return lock.isHeld(); }));
    // A fresh lock on the same folder must find it held, which shows the keeper took the lock
    // again.
    DataFolderLock later(data / "Pondrel");
    EXPECT_EQ(later.take(), State::heldElsewhere);
  }
}

TEST(LockKeeperTest, ACopyThatLockedTheFolderFirstIsTold) {
  QTemporaryDir base;
  const fs::path folder = fs::path(base.path().toStdString()) / "Pondrel";
  DataFolderLock lock(folder);
  ASSERT_EQ(lock.take(), State::held);
  LockKeeper keeper(lock);

  ::testing::internal::CaptureStderr();
  fs::remove(lock.file());
  // Before the keeper has heard of it.
  DataFolderLock other(folder);
  // Taken before any events run, so the keeper loses the race.
  ASSERT_EQ(other.take(), State::held);
  testing::processEventsFor(500ms);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("The lock file " + lock.file().string() +
                      " was removed or replaced, and another Pondrel locked the data folder " + folder.string() +
                      " first: two copies now run on that folder; quit one of them."),
            std::string::npos)
      << told;
  EXPECT_FALSE(lock.isHeld());
}

}  // namespace
}  // namespace pondrel
