#include "platform/files/DirectoryWatcher.h"

#include "platform/files/InotifyEvents.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace pondrel {

namespace {

// A link at the folder's place is not a folder to watch.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

}  // namespace

DirectoryWatcher::DirectoryWatcher(std::filesystem::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), ancestor_(folder_) {}

DirectoryWatcher::~DirectoryWatcher() { stop(); }

bool DirectoryWatcher::start() {
  stop();
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0)
    return false;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &DirectoryWatcher::readEvents);
  follow();
  return isWatching();
}

void DirectoryWatcher::stop() {
  if (notifier_) {
    // May run inside the notifier's own signal, so it must not be deleted right here.
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  watch_ = -1;
  ancestor_.reset();
}

void DirectoryWatcher::follow() {
  // The folder above first: a folder made after the look below is then told by its event.
  ancestor_.arm(fd_);
  int added = ::inotify_add_watch(fd_, folder_.c_str(), kFolderEvents);
  // A folder moved away keeps its watch, which must not report for the folder that took its place.
  if (watch_ >= 0 && watch_ != added)
    ::inotify_rm_watch(fd_, watch_);
  watch_ = added < 0 ? -1 : added;
}

void DirectoryWatcher::readEvents() {
  bool changedEntries = false;
  bool placeChanged = false;
  drainInotifyEvents(fd_, [&](const inotify_event& event) {
    if ((event.mask & IN_Q_OVERFLOW) || ancestor_.concerns(event)) {
      placeChanged = true;
    } else if (watch_ >= 0 && event.wd == watch_) {
      changedEntries = true;
      placeChanged = placeChanged || (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED));
    }
    // Anything else is another name beside the folder, or a watch let go of.
  });
  if (placeChanged)
    follow();
  if (changedEntries || placeChanged)
    emit changed();
}

}  // namespace pondrel
