#include "platform/files/InotifyEvents.h"
#include "platform/system/DeferredSave.h"
#include "platform/system/QSettingsDefaults.h"
#include "support/app/EventWaiting.h"
#include "support/app/Files.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace pondrel {
namespace {

using namespace std::chrono_literals;

/// Counts the times a file of a folder is replaced by another put in its place, as QSettings
/// saves (its own closing of the new file is not counted).
class Replacements {
public:
  Replacements(const QString& folder, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_MOVED_TO);
  }
  ~Replacements() { close(fd_); }
  Replacements(const Replacements&) = delete;
  Replacements& operator=(const Replacements&) = delete;

  int count() {
    drainInotifyEvents(fd_, [this](const inotify_event& event) { count_ += event.len > 0 && name_ == event.name; });
    return count_;
  }

private:
  int fd_ = -1;
  std::string name_;
  int count_ = 0;
};

TEST(DeferredSaveTest, RequestsSaveOnceAtTheNextTurnThenWaitOutTheGapUnlessFlushed) {
  int saves = 0;
  DeferredSave save([&] { ++saves; }, 1h);
  save.request();
  save.request();
  EXPECT_EQ(saves, 0);
  ASSERT_TRUE(testing::processEventsUntil([&] { return saves == 1; }));

  // The last save is recent: a new request waits for the hour, however many turns pass.
  save.request();
  for (int turn = 0; turn < 5; ++turn)
    QCoreApplication::processEvents();
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(save.isPending());
  save.flush();
  EXPECT_EQ(saves, 2);
  save.flush();
  EXPECT_EQ(saves, 2);
}

TEST(DeferredSaveTest, QSettingsDoesNotWriteItsFileAheadOfTheSchedule) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Pondrel.conf"));
  ASSERT_TRUE(testing::writeFile(path, "[General]\n"));
  Replacements writes(folder.path(), "Pondrel.conf");
  QSettings settings(path, QSettings::IniFormat);
  DeferredSave save([&] { settings.sync(); }, 1h);
  save.holdUpdatesOf(settings);
  settings.setValue(QStringLiteral("quickTimer"), QStringLiteral("first"));
  save.request();
  ASSERT_TRUE(testing::processEventsUntil([&] { return writes.count() == 1; }));

  settings.setValue(QStringLiteral("quickTimer"), QStringLiteral("later"));
  save.request();
  // Left alone, QSettings would write at the turn after the change.
  for (int turn = 0; turn < 5; ++turn)
    QCoreApplication::processEvents();
  EXPECT_EQ(writes.count(), 1);
  save.flush();
  EXPECT_EQ(writes.count(), 2);
  EXPECT_TRUE(testing::readFile(path).contains("later"));
}

TEST(QSettingsDefaultsTest, ABurstOfWritesReadsBackAtOnceAndIsSavedTogether) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Pondrel.conf"));
  // Replaced, not made, at each save.
  ASSERT_TRUE(testing::writeFile(path, "[General]\n"));
  Replacements writes(folder.path(), "Pondrel.conf");
  {
    QSettingsDefaults defaults(path);
    for (int minutes = 1; minutes <= 100; ++minutes) {
      const std::string timer = R"({"endsAt":1,"minutes":)" + std::to_string(minutes) + "}";
      defaults.setText("quickTimer", timer);
      defaults.setText("alertSettings", R"({"pausedUntil":)" + std::to_string(minutes) + "}");
      EXPECT_EQ(defaults.text("quickTimer"), timer);
    }
    defaults.remove("alertSettings");
    EXPECT_EQ(defaults.text("alertSettings"), std::nullopt);
    EXPECT_EQ(writes.count(), 0);
    ASSERT_TRUE(testing::processEventsUntil([&] { return writes.count() >= 1; }));
    EXPECT_TRUE(testing::readFile(path).contains(R"(\"minutes\":100})"));
    EXPECT_FALSE(testing::readFile(path).contains("alertSettings"));

    // A change the loop never gets to is saved when the store goes.
    defaults.setText("dailyPreviewLastDay", "2025-01-02");
  }
  EXPECT_TRUE(testing::readFile(path).contains("2025-01-02"));
  // The burst was one save, the store's end the other.
  EXPECT_EQ(writes.count(), 2);
}

}  // namespace
}  // namespace pondrel
