/*
 * Keeps the snapshot of the local calendar tree and reloads it on a one-thread pool, either when
 * the folder watcher reports a change or when load is called. load and finishLoad run on the main
 * thread. The file cache moves out to the job and comes back in finishLoad, and requests made
 * during a load fold into one rerun. revision_ rises only when a load may have changed what
 * callers see. complete writes a finished to-do back only into a file unchanged since it was read.
 */
#include "app/calendar/LocalCalendarStore.h"

#include "core/ics/TodoCompletion.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileReader.h"
#include "platform/system/SystemLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <system_error>

namespace pondrel {

namespace {

/// How the calendars of two loads compare for the sources: their folders and what they
/// hold, not the files.
bool sameFolders(const LocalCalendarSnapshot& a, const LocalCalendarSnapshot& b) {
  // Files are not compared here; finishLoad covers them through parsedFiles and droppedFiles.
  if (a.hasRoot != b.hasRoot || a.calendars.size() != b.calendars.size() || a.unreadable != b.unreadable ||
      a.unreadableCount != b.unreadableCount)
    return false;
  for (std::size_t i = 0; i < a.calendars.size(); ++i) {
    const LocalCalendarFolder& x = a.calendars[i];
    const LocalCalendarFolder& y = b.calendars[i];
    if (x.info != y.info || x.hasEvents != y.hasEvents || x.hasTodos != y.hasTodos)
      return false;
  }
  return true;
}

/// Logs what could not be read in `now` and could in `before`, so a folder that stays
/// unreadable is told once, not at every load.
void logUnreadable(const LocalCalendarSnapshot& now, const LocalCalendarSnapshot& before) {
  for (const UnreadableCalendarEntry& entry : now.unreadable) {
    if (std::find(before.unreadable.begin(), before.unreadable.end(), entry) != before.unreadable.end())
      continue;
    std::string line =
        std::string("Pondrel cannot read the calendar ") + (entry.isFolder ? "folder " : "file ") + entry.path.string();
    if (entry.error != 0)
      line += std::string(": ") + std::generic_category().message(entry.error);
    SystemLog::write(line);
  }
  // Entries beyond the kept list are logged only as a total, and again only when that total
  // changes.
  if (now.unreadableCount > now.unreadable.size() && now.unreadableCount != before.unreadableCount)
    SystemLog::write("Pondrel cannot read " + std::to_string(now.unreadableCount) +
                     " calendar folders and files in all");
}

}  // namespace

LocalCalendarStore::LocalCalendarStore(std::filesystem::path root, Clock now, ZoneSource zone, QObject* parent)
    : QObject(parent), root_(std::move(root)), now_(std::move(now)), zone_(std::move(zone)), watcher_(root_, 2),
      cache_(std::make_shared<LocalCalendarLoader::FileCache>()), snapshot_(std::make_shared<LocalCalendarSnapshot>()) {
  // With one thread, a job can never run beside another; the loading_ flag also keeps a second one
  // from being queued.
  pool_.setMaxThreadCount(1);
  connect(&watcher_, &FolderTreeWatcher::changed, this, &LocalCalendarStore::load);
  watcher_.start();
}

// The queued job captures this, so the store must not go while it runs.
LocalCalendarStore::~LocalCalendarStore() { pool_.waitForDone(); }

std::filesystem::path LocalCalendarStore::defaultRoot() { return DataFolder::location() / "calendars"; }

bool LocalCalendarStore::hasAccess() const {
  struct stat info {};
  // Needs both read and search permission on a folder; a plain file at the root gives no access.
  return ::stat(root_.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(root_.c_str(), R_OK | X_OK) == 0;
}

bool LocalCalendarStore::refusesAccess(const std::filesystem::path& root) {
  struct stat info {};
  // A missing root is not refused; only one that exists but cannot be read or searched.
  return ::stat(root.c_str(), &info) == 0 && ::access(root.c_str(), R_OK | X_OK) != 0;
}

UnreadableCalendars LocalCalendarStore::unreadable() const {
  UnreadableCalendars found;
  // No load runs while the root itself cannot be read, so it is asked here.
  if (refusesAccess(root_))
    return UnreadableCalendars{{root_.string()}, 1};
  for (const UnreadableCalendarEntry& entry : snapshot_->unreadable)
    found.paths.push_back(entry.path.string());
  found.count = snapshot_->unreadableCount;
  return found;
}

bool LocalCalendarStore::inCurrentZone() const {
  return !loadedAt_ || snapshot_->zone.zoneName() == zone_().zoneName();
}

void LocalCalendarStore::load() {
  if (loading_) {
    // Any number of requests during a load collapse into one rerun after it.
    loadAgain_ = true;
    return;
  }
  loading_ = true;
  // cache_ stays empty until finishLoad hands the cache back.
  std::shared_ptr<LocalCalendarLoader::FileCache> cache = std::move(cache_);
  Date now = now_();
  Calendar zone = zone_();
  std::filesystem::path root = root_;
  // The cache goes to the load and comes back with its result; the main thread does not
  // touch it in between. The store outlives the job: its destructor waits for the pool.
  pool_.start([this, cache, now, zone, root] {
    auto snapshot = std::make_shared<const LocalCalendarSnapshot>(LocalCalendarLoader::load(root, *cache, now, zone));
    QMetaObject::invokeMethod(
        this, [this, cache, snapshot] { finishLoad(cache, snapshot); }, Qt::QueuedConnection);
  });
}

void LocalCalendarStore::finishLoad(std::shared_ptr<LocalCalendarLoader::FileCache> cache,
                                    std::shared_ptr<const LocalCalendarSnapshot> snapshot) {
  cache_ = std::move(cache);
  // A load differs when it is the first, when it parsed or dropped any file, or when folders
  // changed. Files only taken over, even ones whose repeats were expanded again, do not count.
  bool differs =
      !loadedAt_ || snapshot->parsedFiles > 0 || snapshot->droppedFiles > 0 || !sameFolders(*snapshot, *snapshot_);
  if (differs)
    ++revision_;
  // Must run before snapshot_ is replaced, since it compares against the previous load.
  logUnreadable(*snapshot, *snapshot_);
  snapshot_ = std::move(snapshot);
  loadedAt_ = now_();
  loading_ = false;
  if (loadAgain_) {
    loadAgain_ = false;
    // The rerun starts before the signal, so listeners already see isLoading and do not ask for
    // another load.
    load();
  }
  emit loaded();
}

bool LocalCalendarStore::complete(const LocalCalendarFile& file, const LocalTodo& todo) {
  FileReader::Result read = FileReader::read(file.path, LocalCalendarLoader::kMaxFileBytes);
  // Refuses when the file changed since it was loaded: a different stamp or content hash means the
  // to-do block may no longer be where it was.
  if (!read.ok() || read.stamp != file.stamp || std::hash<std::string_view>{}(read.bytes) != file.contentHash)
    return false;
  std::optional<std::string> completed = TodoCompletion::complete(read.bytes, todo.block, todo.uid, now_());
  if (!completed)
    return false;
  // Written atomically, so a failed write leaves the old file whole; false on failure.
  return AtomicFile::write(file.path, *completed).ok();
}

}  // namespace pondrel
