#include "platform/files/DirectoryWatcher.h"

#include "support/app/EventWaiting.h"
#include "support/app/Files.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pondrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(DirectoryWatcherTest, ReportsANewFileAndLetsGoOfTheFolderWhenItGoes) {
  QTemporaryDir temporary;
  fs::path folder = fs::path(temporary.path().toStdString()) / "inbox";
  fs::create_directory(folder);

  DirectoryWatcher watcher(folder);
  QSignalSpy changed(&watcher, &DirectoryWatcher::changed);
  ASSERT_TRUE(watcher.start());

  std::ofstream(folder / "q.json") << "{}";
  ASSERT_TRUE(testing::processEventsUntil([&] { return changed.count() > 0; }));

  fs::remove_all(folder);
  EXPECT_TRUE(testing::processEventsUntil([&] { return !watcher.isWatching(); }));
}

TEST(DirectoryWatcherTest, MissingFolderIsWatchedOnceItComes) {
  QTemporaryDir temporary;
  fs::path folder = fs::path(temporary.path().toStdString()) / "data" / "inbox";
  DirectoryWatcher watcher(folder);
  EXPECT_FALSE(watcher.start());
  EXPECT_FALSE(watcher.isWatching());

  fs::create_directories(folder);
  EXPECT_TRUE(testing::processEventsUntil([&] { return watcher.isWatching(); }));
}

/// An inbox inside a data folder, with a folder elsewhere, and what a reader that looks at
/// the inbox at each report sees: the names in it, or that a link stands at its place.
struct Scene {
  explicit Scene(const QTemporaryDir& base)
      : parent(fs::path(base.path().toStdString()) / "data" / "Pondrel"), folder(parent / "inbox"),
        elsewhere(fs::path(base.path().toStdString()) / "elsewhere") {
    fs::create_directories(folder);
    fs::create_directories(elsewhere);
  }

  void look() {
    ++reports;
    std::error_code error;
    if (fs::is_symlink(folder, error)) {
      sawLink = true;
      return;
    }
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
      names.insert(it->path().filename().string());
  }

  fs::path parent;
  fs::path folder;
  fs::path elsewhere;
  testing::HeldFolder held;
  int reports = 0;
  bool sawLink = false;
  std::set<std::string> names;
};

/// Writes `path` whole under a hidden name and renames it into place, as the application
/// writes its own files beside the inbox.
void writeAtomically(const fs::path& path) {
  fs::path hidden = path.parent_path() / ("." + path.filename().string() + ".tmp");
  std::ofstream(hidden) << "{}";
  fs::rename(hidden, path);
}

/// Removes the folder, lets the watcher hear of it, then removes the data folder around it.
void removeInTwoSteps(Scene& scene) {
  fs::remove_all(scene.folder);
  testing::processEventsFor(100ms);
  fs::remove_all(scene.parent);
  testing::processEventsFor(100ms);
}

struct PlaceChange {
  const char* name;
  std::function<void(Scene&, DirectoryWatcher&)> apply;
  /// Whether the change itself is reported; one that is not must give no report at all.
  bool reported = true;
  /// Names a reader sees in the end, besides the one written after the change.
  std::vector<std::string> alsoSeen = {};
};

const std::vector<PlaceChange> kPlaceChanges{
    {"removed and made again",
     [](Scene& scene, DirectoryWatcher&) {
       fs::remove_all(scene.folder);
       fs::create_directory(scene.folder);
     }},
    {"moved aside and made again",
     [](Scene& scene, DirectoryWatcher&) {
       fs::rename(scene.folder, scene.parent / "inbox.old");
       fs::create_directory(scene.folder);
     }},
    {"replaced by a link, then by a folder again",
     [](Scene& scene, DirectoryWatcher& watcher) {
       fs::remove_all(scene.folder);
       fs::create_directory_symlink(scene.elsewhere, scene.folder);
       ASSERT_TRUE(testing::processEventsUntil([&] { return scene.sawLink; })) << "the link was not reported";
       EXPECT_FALSE(watcher.isWatching()) << "a link is not watched";
       fs::remove(scene.folder);
       fs::create_directory(scene.folder);
     }},
    {"its parent removed and made again by mkdir -p",
     [](Scene& scene, DirectoryWatcher&) {
       fs::remove_all(scene.parent);
       fs::create_directories(scene.folder);
     }},
    // A lock file open in the data folder, or a shell working there, holds back the report
    // of the data folder's own removal: its parent tells it by name. The watcher keeps up with
    // `rm -rf`, which removes the folder first and the data folder after it.
    {"its parent held open, removed and made again by mkdir -p",
     [](Scene& scene, DirectoryWatcher&) {
       ASSERT_TRUE(scene.held.hold(scene.parent));
       removeInTwoSteps(scene);
       fs::create_directories(scene.folder);
     }},
    {"its parent held open, removed and replaced by a folder that holds a message already",
     [](Scene& scene, DirectoryWatcher&) {
       ASSERT_TRUE(scene.held.hold(scene.parent));
       fs::path made = scene.elsewhere / "Pondrel";
       fs::create_directories(made / "inbox");
       std::ofstream(made / "inbox" / "early.json") << "{}";
       removeInTwoSteps(scene);
       fs::rename(made, scene.parent);
     },
     true,
     {"early.json"}},
    {"held open itself, removed and made again",
     [](Scene& scene, DirectoryWatcher&) {
       ASSERT_TRUE(scene.held.hold(scene.folder));
       fs::remove_all(scene.folder);
       testing::processEventsFor(200ms);
       fs::create_directory(scene.folder);
     }},
    {"replaced by a folder that holds a message already",
     [](Scene& scene, DirectoryWatcher&) {
       fs::path made = scene.elsewhere / "made";
       fs::create_directory(made);
       std::ofstream(made / "early.json") << "{}";
       fs::remove_all(scene.folder);
       fs::rename(made, scene.folder);
     },
     true,
     {"early.json"}},
    {"unrelated names written and made beside it",
     [](Scene& scene, DirectoryWatcher&) {
       writeAtomically(scene.parent / "alerts.json");
       writeAtomically(scene.parent / "waiting.json");
       fs::create_directory(scene.parent / "sounds");
       fs::remove(scene.parent / "alerts.json");
     },
     false},
};

TEST(DirectoryWatcherTest, FolderIsWatchedWhateverHappensAtItsPlace) {
  for (const PlaceChange& change : kPlaceChanges) {
    SCOPED_TRACE(change.name);
    QTemporaryDir base;
    Scene scene(base);
    DirectoryWatcher watcher(scene.folder);
    QObject::connect(&watcher, &DirectoryWatcher::changed, [&] { scene.look(); });
    ASSERT_TRUE(watcher.start());

    change.apply(scene, watcher);
    if (HasFatalFailure())
      return;
    if (change.reported) {
      ASSERT_TRUE(testing::processEventsUntil([&] { return scene.reports > 0 && watcher.isWatching(); }));
    } else {
      testing::processEventsFor(300ms);
      EXPECT_EQ(scene.reports, 0);
    }

    // A message dropped into the folder now at its place is reported.
    std::ofstream(scene.folder / "later.json") << "{}";
    EXPECT_TRUE(testing::processEventsUntil([&] { return scene.names.count("later.json") > 0; }));
    for (const std::string& name : change.alsoSeen)
      EXPECT_EQ(scene.names.count(name), 1u) << name;
    EXPECT_TRUE(watcher.isWatching());
  }
}

}  // namespace
}  // namespace pondrel
