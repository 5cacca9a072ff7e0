#include "platform/files/FolderTreeWatcher.h"

#include "platform/files/InotifyEvents.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

namespace pondrel {

namespace {

// Changed permissions count too: an entry that could not be read may be readable now, and
// the other way round.
constexpr uint32_t kTreeEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A folder that could not be watched for want of permission may be watched once it has it.
constexpr uint32_t kEntryComesOrGoes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

bool isDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

/// The sub-folders of `folder` (links to folders included) that are not hidden, by name.
std::vector<std::filesystem::path> subfolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.')
      continue;
    std::error_code kindError;
    if (it->is_directory(kindError))
      found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

FolderTreeWatcher::FolderTreeWatcher(std::filesystem::path root, int depth, std::chrono::milliseconds coalescing,
                                     QObject* parent)
    : QObject(parent), root_(std::move(root)), depth_(depth), ancestor_(root_) {
  coalesce_.setSingleShot(true);
  // A coarse timer may fire up to 5 % early, which would split a burst that is still going.
  coalesce_.setTimerType(Qt::PreciseTimer);
  coalesce_.setInterval(coalescing);
  connect(&coalesce_, &QTimer::timeout, this, &FolderTreeWatcher::changed);
}

FolderTreeWatcher::~FolderTreeWatcher() { stop(); }

bool FolderTreeWatcher::start() {
  stop();
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0)
    return false;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &FolderTreeWatcher::readEvents);
  rearm();
  return true;
}

void FolderTreeWatcher::stop() {
  if (notifier_) {
    // May run inside the notifier's own signal, so it must not be deleted right here.
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  paths_.clear();
  levels_.clear();
  ancestor_.reset();
  coalesce_.stop();
}

void FolderTreeWatcher::addWatch(const std::filesystem::path& folder, int level) {
  if (paths_.size() >= kMaxWatches || paths_.count(folder.string()))
    return;
  int wd = ::inotify_add_watch(fd_, folder.c_str(), kTreeEvents);
  if (wd < 0)
    return;
  paths_.emplace(folder.string(), wd);
  levels_.emplace(wd, level);
}

void FolderTreeWatcher::addBelow(const std::filesystem::path& folder, int level) {
  if (level >= depth_)
    return;
  for (const std::filesystem::path& child : subfolders(folder)) {
    addWatch(child, level + 1);
    addBelow(child, level + 1);
  }
}

void FolderTreeWatcher::rearm() {
  if (fd_ < 0)
    return;
  std::map<std::string, int> previous;
  previous.swap(paths_);
  levels_.clear();

  // The folder above first: a root made after the look below is then told by its event.
  ancestor_.arm(fd_);
  if (isDirectory(root_)) {
    addWatch(root_, 0);
    addBelow(root_, 0);
  }

  // Adding a watch again keeps its descriptor, so whatever descriptor is no longer in use
  // belongs to a folder that left the tree.
  std::set<int> gone;
  for (const auto& [path, wd] : previous) {
    if (!levels_.count(wd))
      gone.insert(wd);
  }
  for (int wd : gone)
    ::inotify_rm_watch(fd_, wd);
}

void FolderTreeWatcher::readEvents() {
  bool changed = false;
  bool rearmNeeded = false;
  drainInotifyEvents(fd_, [&](const inotify_event& event) {
    std::string_view name = event.len > 0 ? std::string_view(event.name) : std::string_view();
    if (event.mask & IN_Q_OVERFLOW) {
      changed = rearmNeeded = true;
      return;
    }
    if (ancestor_.owns(event)) {
      if (ancestor_.concerns(event))
        changed = rearmNeeded = true;
      return;
    }
    if (event.mask & IN_IGNORED) {
      // The folder is gone or was unwatched; its parent told of the change already.
      rearmNeeded = true;
      return;
    }
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
      changed = rearmNeeded = true;
      return;
    }
    if (!name.empty() && name.front() == '.')
      return;
    changed = true;
    // Above the deepest level an entry that comes or goes may be a folder, or a link to
    // one, that needs its watch.
    auto level = levels_.find(event.wd);
    if ((event.mask & kEntryComesOrGoes) && level != levels_.end() && level->second < depth_)
      rearmNeeded = true;
  });
  if (rearmNeeded)
    rearm();
  if (changed)
    noteChange();
}

void FolderTreeWatcher::noteChange() {
  if (!coalesce_.isActive())
    coalesce_.start();
}

}  // namespace pondrel
