#include "platform/files/DirectoryWatcher.h"

#include "platform/files/InotifyEvents.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace pondrel {

DirectoryWatcher::DirectoryWatcher(std::filesystem::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

DirectoryWatcher::~DirectoryWatcher() { stop(); }

bool DirectoryWatcher::start() {
  stop();
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0)
    return false;
  constexpr uint32_t kEvents = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                               IN_ONLYDIR | IN_DONT_FOLLOW;
  watch_ = ::inotify_add_watch(fd_, folder_.c_str(), kEvents);
  if (watch_ < 0) {
    stop();
    return false;
  }
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &DirectoryWatcher::readEvents);
  return true;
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
}

void DirectoryWatcher::readEvents() {
  bool changedEntries = false;
  bool folderGone = false;
  drainInotifyEvents(fd_, [&](const inotify_event& event) {
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
      folderGone = true;
    else
      changedEntries = true;
  });
  if (folderGone)
    stop();
  if (changedEntries)
    emit changed();
}

}  // namespace pondrel
