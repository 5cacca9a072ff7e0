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

TEST_F(DataFolderLockTest, OneHolderAtATimeInAPrivateFile) {
  DataFolderLock first(folder());
  ASSERT_EQ(first.take(), State::held);
  EXPECT_EQ(first.take(), State::held);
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
    fs::remove_all(folder());
    fs::create_directory(folder());
    DataFolderLock lock(folder());
    c.place(lock.file());
    EXPECT_EQ(lock.take(), State::unavailable);
    EXPECT_NE(lock.problem().find(lock.file().string() + ": "), std::string::npos) << lock.problem();
    EXPECT_NE(lock.problem().find(c.reason), std::string::npos) << lock.problem();
    EXPECT_FALSE(fs::exists(folder() / "elsewhere"));
  }
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeGivesNoLockWithItsReason) {
  std::ofstream(folder()) << "a file where the folder goes";
  DataFolderLock lock(folder());
  EXPECT_EQ(lock.take(), State::unavailable);
  EXPECT_NE(lock.problem().find("Not a directory"), std::string::npos) << lock.problem();
}

}  // namespace
}  // namespace pondrel
