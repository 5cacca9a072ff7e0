/*
 * Watches the zone link's folder with inotify. `start` opens a nonblocking descriptor with a
 * socket notifier, `readEvents` drains each batch looking for the link's own name, and a
 * single-shot timer turns one or more matching batches into one `timeZoneChanged`.
 */
#include "platform/system/TimeZoneWatcher.h"

#include "platform/files/InotifyEvents.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace pondrel {

TimeZoneWatcher::TimeZoneWatcher(std::filesystem::path zoneLink, QObject* parent)
    : QObject(parent), folder_(zoneLink.parent_path()), name_(zoneLink.filename().string()) {}

TimeZoneWatcher::~TimeZoneWatcher() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool TimeZoneWatcher::start() {
  if (fd_ >= 0)
    return true;
  // A path with no file name, such as one ending in a slash, leaves nothing to match events
  // against.
  if (name_.empty())
    return false;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0)
    return false;
  constexpr uint32_t kEvents =
      IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR;
  if (::inotify_add_watch(fd_, folder_.c_str(), kEvents) < 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TimeZoneWatcher::readEvents);
  return true;
}

void TimeZoneWatcher::readEvents() {
  bool touched = false;
  drainInotifyEvents(fd_, [&](const inotify_event& event) {
    // Events about the folder itself carry no name, so those with length 0 are skipped.
    if (event.len > 0 && std::strcmp(event.name, name_.c_str()) == 0)
      touched = true;
  });
  if (!touched || reportPending_)
    return;
  // Replacing the link is a removal and a creation, often read in two batches; one report
  // shortly after both is enough.
  reportPending_ = true;
  QTimer::singleShot(settleMilliseconds, this, [this] {
    reportPending_ = false;
    emit timeZoneChanged();
  });
}

}  // namespace pondrel
