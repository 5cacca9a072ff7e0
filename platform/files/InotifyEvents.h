#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace pondrel {

/// Reads every event queued on the non-blocking inotify descriptor `fd` and hands each to
/// `onEvent`, until the queue is empty (or the descriptor fails).
template <typename OnEvent>
void drainInotifyEvents(int fd, OnEvent&& onEvent) {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    ssize_t length = ::read(fd, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR)
      continue;
    if (length <= 0)
      return;
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      onEvent(*event);
    }
  }
}

}  // namespace pondrel
