#include "platform/files/DataFolderLock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;
using State = DataFolderLock::State;

class DataFolderLockTest : public ::testing::Test {
protected:
  fs::path folder() const { return fs::path(temporary.path().toStdString()) / "Pondrel"; }

  QTemporaryDir temporary;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeInAPrivateFileBesideTheFolder) {
  DataFolderLock first(folder());
  ASSERT_EQ(first.take(), State::held);
  EXPECT_EQ(first.take(), State::held);
  EXPECT_EQ(first.file(), folder().parent_path() / "Pondrel.lock");
  EXPECT_TRUE(first.isHeld());
  struct stat info {};
  ASSERT_EQ(::stat(first.file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  {
    // A lock belongs to its open file, so a second one in this process is kept out as well.
    DataFolderLock second(folder());
    EXPECT_EQ(second.take(), State::heldElsewhere);
  }
  DataFolderLock other(fs::path(temporary.path().toStdString()) / "Other");
  EXPECT_EQ(other.take(), State::held);
}

TEST_F(DataFolderLockTest, ALockGoesWithItsHolderEvenAKilledOne) {
  {
    DataFolderLock first(folder());
    ASSERT_EQ(first.take(), State::held);
  }
  {
    DataFolderLock afterRelease(folder());
    ASSERT_EQ(afterRelease.take(), State::held);
  }

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock held(folder());
    const char state = held.take() == State::held ? 'h' : 'x';
    (void)!::write(ready[1], &state, 1);
    ::pause();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(state, 'h');
  DataFolderLock meanwhile(folder());
  EXPECT_EQ(meanwhile.take(), State::heldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(meanwhile.take(), State::held);
}

// Whatever stands where the lock file goes, taking it never blocks and never follows a link.
TEST_F(DataFolderLockTest, ALockPathThatIsNoFileGivesNoLock) {
  struct Case {
    const char* name;
    void (*place)(const fs::path& path);
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& path) { ::mkfifo(path.c_str(), 0600); }, "Not a regular file"},
      {"folder", [](const fs::path& path) { fs::create_directory(path); }, ": "},
      {"link", [](const fs::path& path) { fs::create_symlink(path.parent_path() / "elsewhere", path); }, ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolderLock lock(folder());
    fs::remove_all(lock.file());
    c.place(lock.file());
    EXPECT_EQ(lock.take(), State::unavailable);
    EXPECT_NE(lock.problem().find(lock.file().string() + ": "), std::string::npos) << lock.problem();
    EXPECT_NE(lock.problem().find(c.reason), std::string::npos) << lock.problem();
    EXPECT_FALSE(fs::exists(lock.file().parent_path() / "elsewhere"));
  }
}

// Whoever removes or replaces the lock file takes the lock with it; the holder takes it again
// on the file the path names now, so that a copy started afterwards still finds it held. The
// data folder itself may go and come back without touching the lock.
TEST_F(DataFolderLockTest, TheHolderKeepsItsLockWhenItsFileOrTheFoldersAroundItGo) {
  struct Case {
    const char* name;
    void (*change)(const DataFolderLock& lock);
    /// Whether the change took the lock away until the holder keeps it.
    bool takesTheLock;
  };
  const Case cases[] = {
      {"file removed", [](const DataFolderLock& lock) { fs::remove(lock.file()); }, true},
      {"file replaced",
       [](const DataFolderLock& lock) {
         std::ofstream(lock.file().string() + ".new") << "";
         fs::rename(lock.file().string() + ".new", lock.file());
       },
       true},
      {"the folder holding it removed", [](const DataFolderLock& lock) { fs::remove_all(lock.file().parent_path()); },
       true},
      {"the data folder removed", [](const DataFolderLock& lock) { fs::remove_all(lock.folder()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolderLock holder(folder());
    ASSERT_EQ(holder.take(), State::held);
    c.change(holder);
    EXPECT_EQ(holder.isHeld(), !c.takesTheLock);
    EXPECT_EQ(holder.keep(), State::held);
    EXPECT_TRUE(holder.isHeld());
    DataFolderLock later(folder());
    EXPECT_EQ(later.take(), State::heldElsewhere);
  }
}

// A copy that locked a new file before the holder looked keeps it; the holder learns of it.
TEST_F(DataFolderLockTest, AHolderWhoseFileWasLockedAnewByAnotherCopyIsToldSo) {
  DataFolderLock holder(folder());
  ASSERT_EQ(holder.take(), State::held);
  fs::remove(holder.file());
  DataFolderLock other(folder());
  ASSERT_EQ(other.take(), State::held);
  EXPECT_EQ(holder.keep(), State::heldElsewhere);
  EXPECT_FALSE(holder.isHeld());
}

// The cause told is the first one met: a folder that cannot be written gives no lock file, and
// the look for one already there must not put "No such file or directory" in its place.
TEST_F(DataFolderLockTest, ALockThatCannotBeHadNamesItsFirstCause) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& folder);
    const char* reason;
    bool asRoot;
  };
  const Case cases[] = {
      {"a file where the folder goes",
       [](const fs::path& folder) { std::ofstream(folder) << "a file where the folder goes"; }, "Not a directory",
       true},
      {"a read-only folder for the lock file",
       [](const fs::path& folder) {
         fs::create_directories(folder);
         fs::permissions(folder.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       "Permission denied", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (::geteuid() == 0 && !c.asRoot)
      continue;
    QTemporaryDir base;
    const fs::path data = fs::path(base.path().toStdString()) / "data";
    fs::create_directory(data);
    c.prepare(data / "Pondrel");
    DataFolderLock lock(data / "Pondrel");
    EXPECT_EQ(lock.take(), State::unavailable);
    EXPECT_NE(lock.problem().find(c.reason), std::string::npos) << lock.problem();
    EXPECT_EQ(lock.problem().find("No such file"), std::string::npos) << lock.problem();
    fs::permissions(data, fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace pondrel
