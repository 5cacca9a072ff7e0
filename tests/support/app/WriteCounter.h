#pragma once

#include "platform/files/InotifyEvents.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pondrel::testing {

/// Counts the completed writes (in place or by rename) of one file name in a folder while it
/// lives. The folder must exist.
class WriteCounter {
public:
  WriteCounter(const std::filesystem::path& folder, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~WriteCounter() { close(fd_); }
  WriteCounter(const WriteCounter&) = delete;
  WriteCounter& operator=(const WriteCounter&) = delete;

  int count() {
    drainInotifyEvents(fd_, [this](const inotify_event& event) {
      if (event.len > 0 && name_ == event.name)
        ++count_;
    });
    return count_;
  }

private:
  int fd_ = -1;
  std::string name_;
  int count_ = 0;
};

}  // namespace pondrel::testing
