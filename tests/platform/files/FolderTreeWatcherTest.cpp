/*
 * Drives FolderTreeWatcher on real folders in a temporary data folder and counts its changed
 * notices, noting each one's time on a clock started just before the watcher. Each test makes file
 * system changes, then spins the Qt event loop until the expected number of notices arrives.
 * Together they check that a burst collapses into one notice, that folders made later and linked
 * folders are watched, that hidden temporaries count only once renamed, and that a removed root or
 * data folder is taken up again. watchCount shows which folders are watched at each stage.
 */
#include "platform/files/FolderTreeWatcher.h"

#include "support/app/EventWaiting.h"
#include "support/app/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace pondrel {
namespace {

using namespace std::chrono_literals;
using testing::processEventsFor;
using testing::processEventsUntil;
using testing::writeFile;

/// A temporary data folder whose "calendars" folder is the watched root.
class FolderTreeWatcherTest : public ::testing::Test {
protected:
  QString path(const QString& relative) const { return dir.filePath(relative); }
  std::filesystem::path root() const { return std::filesystem::path(path("calendars").toStdString()); }

  /// Counts notices and notes when each arrived.
  void watch(FolderTreeWatcher& watcher) {
    // Connected before start so a notice from the first change cannot be missed.
    QObject::connect(&watcher, &FolderTreeWatcher::changed, [this] { noticeTimes.push_back(clock.elapsed()); });
    clock.start();
    ASSERT_TRUE(watcher.start());
  }

  bool waitForNotices(std::size_t count) {
    // False when the count is not reached before processEventsUntil gives up, which fails the
    // calling assertion.
    return processEventsUntil([&] { return noticeTimes.size() >= count; });
  }

  QTemporaryDir dir;
  QElapsedTimer clock;
  std::vector<qint64> noticeTimes;
};

TEST_F(FolderTreeWatcherTest, BurstOfWritesGivesOneNoticeOneSecondAfterTheFirst) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("calendars/home/personal"));
  // No wait is passed here, so this test checks that the default wait reaches at least 1000 ms.
  FolderTreeWatcher watcher(root(), 2);
  watch(watcher);

  qint64 firstWrite = clock.elapsed();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(writeFile(path("calendars/home/personal/%1.ics").arg(i), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
    // Five writes 60 ms apart span about 300 ms, well inside one wait.
    QThread::msleep(60);
  }
  ASSERT_LT(clock.elapsed() - firstWrite, 1000) << "the writes took too long to form one burst";

  ASSERT_TRUE(waitForNotices(1));
  // Spins on to show that no second notice follows the burst.
  processEventsFor(1500ms);
  ASSERT_EQ(noticeTimes.size(), 1u);
  EXPECT_GE(noticeTimes.front() - firstWrite, 1000);
}

TEST_F(FolderTreeWatcherTest, ChangeAfterTheNoticeStartsANewWait) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("calendars/home/personal"));
  // A 50 ms wait keeps the remaining tests quick.
  FolderTreeWatcher watcher(root(), 2, 50ms);
  watch(watcher);

  ASSERT_TRUE(writeFile(path("calendars/home/personal/a.ics"), "x"));
  ASSERT_TRUE(waitForNotices(1));
  ASSERT_TRUE(QFile::remove(path("calendars/home/personal/a.ics")));
  EXPECT_TRUE(waitForNotices(2));
}

TEST_F(FolderTreeWatcherTest, FoldersThatComeLaterAreWatched) {
  // Neither the root nor anything below it exists at first: only the data folder (and the
  // folder above it) is watched.
  FolderTreeWatcher watcher(root(), 2, 50ms);
  watch(watcher);
  // The data folder and the folder above it; the root does not exist yet.
  EXPECT_EQ(watcher.watchCount(), 2u);

  ASSERT_TRUE(QDir(dir.path()).mkdir("calendars"));
  // Each new folder's notice is awaited before a child is made in it, so it is watched by then.
  ASSERT_TRUE(waitForNotices(1));
  ASSERT_TRUE(QDir(path("calendars")).mkdir("work"));
  ASSERT_TRUE(waitForNotices(2));
  ASSERT_TRUE(QDir(path("calendars/work")).mkdir("team"));
  ASSERT_TRUE(waitForNotices(3));
  // 5 is the two folders above the root plus calendars, work and team.
  EXPECT_EQ(watcher.watchCount(), 5u);

  ASSERT_TRUE(writeFile(path("calendars/work/team/event.ics"), "x"));
  // A file in the deepest late folder is seen, so that folder is watched for its contents, not
  // only for its creation.
  EXPECT_TRUE(waitForNotices(4));
}

TEST_F(FolderTreeWatcherTest, LinkedCollectionIsWatchedThroughItsLink) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("calendars/synced"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere/collection"));
  FolderTreeWatcher watcher(root(), 2, 50ms);
  watch(watcher);

  // The link's target lies outside the root; the write below goes through the target's own path
  // and is still noticed.
  ASSERT_TRUE(QFile::link(path("elsewhere/collection"), path("calendars/synced/collection")));
  ASSERT_TRUE(waitForNotices(1));
  ASSERT_TRUE(writeFile(path("elsewhere/collection/event.ics"), "x"));
  EXPECT_TRUE(waitForNotices(2));
}

TEST_F(FolderTreeWatcherTest, HiddenTemporaryFilesCountOnlyWhenRenamedIntoPlace) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("calendars/home/personal"));
  FolderTreeWatcher watcher(root(), 2, 50ms);
  watch(watcher);

  ASSERT_TRUE(writeFile(path("calendars/home/personal/.event.ics.tmp"), "x"));
  // 300 ms is six times the wait, so a notice for the hidden file would have arrived by now.
  processEventsFor(300ms);
  EXPECT_TRUE(noticeTimes.empty());

  ASSERT_TRUE(QFile::rename(path("calendars/home/personal/.event.ics.tmp"), path("calendars/home/personal/event.ics")));
  EXPECT_TRUE(waitForNotices(1));
}

TEST_F(FolderTreeWatcherTest, RemovedRootIsNoticedAndWatchedAgainWhenItReturns) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("calendars/home/personal"));
  FolderTreeWatcher watcher(root(), 2, 50ms);
  watch(watcher);

  ASSERT_TRUE(QDir(path("calendars")).removeRecursively());
  ASSERT_TRUE(waitForNotices(1));
  processEventsFor(100ms);
  // Back to the two folders above the root once the removed tree's watches are gone.
  EXPECT_EQ(watcher.watchCount(), 2u);

  ASSERT_TRUE(QDir(dir.path()).mkpath("calendars/home"));
  std::size_t before = noticeTimes.size();
  ASSERT_TRUE(waitForNotices(before + 1));
  // Gives the remade folders' notice time to pass so the next mkdir counts as a change of its own.
  processEventsFor(100ms);
  ASSERT_TRUE(QDir(path("calendars/home")).mkdir("personal"));
  ASSERT_TRUE(waitForNotices(before + 2));
  ASSERT_TRUE(writeFile(path("calendars/home/personal/event.ics"), "x"));
  EXPECT_TRUE(waitForNotices(before + 3));
}

// The data folder goes with the root inside it, and `mkdir -p` makes both again at once; the
// data folder may be held open meanwhile (a lock file in it, a shell's working folder), which
// holds back the kernel's report of its own removal.
TEST_F(FolderTreeWatcherTest, RootWhoseParentWasRemovedIsWatchedAgainWhenMadeAgain) {
  for (bool heldOpen : {false, true}) {
    SCOPED_TRACE(heldOpen ? "held open" : "not held");
    QTemporaryDir base;
    const QString data = base.filePath("Pondrel");
    ASSERT_TRUE(QDir(data).mkpath("calendars/home/personal"));
    FolderTreeWatcher watcher(std::filesystem::path((data + "/calendars").toStdString()), 2, 50ms);
    // The fixture's notice list is shared by both runs, so it is emptied for each new watcher.
    noticeTimes.clear();
    watch(watcher);
    testing::HeldFolder held;
    if (heldOpen) {
      ASSERT_TRUE(held.hold(data));
    }

    // Removes the data folder and the root within it together.
    ASSERT_TRUE(QDir(data).removeRecursively());
    ASSERT_TRUE(waitForNotices(1));
    processEventsFor(100ms);
    // Only base and the folder above it remain, as the data folder is gone.
    EXPECT_EQ(watcher.watchCount(), 2u) << "the folder above the data folder, and its parent";

    ASSERT_TRUE(QDir(data).mkpath("calendars/home/personal"));
    // 5 is the root's parent and grandparent again plus calendars, home and personal; waiting for
    // it first makes sure the new folders are watched before the write.
    ASSERT_TRUE(processEventsUntil([&] { return watcher.watchCount() == 5u; }));
    ASSERT_TRUE(waitForNotices(2));
    processEventsFor(100ms);
    std::size_t before = noticeTimes.size();
    ASSERT_TRUE(writeFile(data + "/calendars/home/personal/event.ics", "x"));
    EXPECT_TRUE(waitForNotices(before + 1));
  }
}

}  // namespace
}  // namespace pondrel
