/*
 * Watches one path with an inotify descriptor read through a Qt socket notifier; AncestorWatch
 * judges which events concern the path, and each batch that holds one arms it again and emits one
 * changed signal.
 */
#include "platform/files/PathWatcher.h"

#include "platform/files/InotifyEvents.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace pondrel {

PathWatcher::PathWatcher(std::filesystem::path path, QObject* parent) : QObject(parent), ancestor_(std::move(path)) {}

PathWatcher::~PathWatcher() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool PathWatcher::start() {
  // A second start keeps the running watch.
  if (fd_ >= 0)
    return true;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0)
    return false;
  auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, &PathWatcher::readEvents);
  ancestor_.arm(fd_);
  return true;
}

void PathWatcher::readEvents() {
  bool changedPath = false;
  drainInotifyEvents(fd_, [&](const inotify_event& event) {
    // An overflow counts as a change, since the lost events may have concerned the path.
    changedPath = changedPath || (event.mask & IN_Q_OVERFLOW) || ancestor_.concerns(event);
  });
  if (!changedPath)
    return;
  ancestor_.arm(fd_);
  emit changed();
}

}  // namespace pondrel
