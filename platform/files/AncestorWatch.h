#pragma once

#include <sys/inotify.h>

#include <filesystem>
#include <string>

namespace pondrel {

/// One inotify watch, on a descriptor its owner reads, on the nearest existing folder above
/// `target`, for the one name in it that leads down to the target: it tells when the target
/// or a folder on the way to it is made, removed, moved or replaced, and when the watched
/// folder itself goes. Other names there (the neighbours' atomic writes) do not concern it.
/// A watcher keeps one beside its own watches so that whatever it watches can go and come
/// back, however much of the path went with it.
class AncestorWatch {
public:
  explicit AncestorWatch(std::filesystem::path target);

  /// Watches the nearest existing folder above the target now, on `fd`, and lets go of the
  /// folder watched before. The folders of a `mkdir -p` come faster than their events could
  /// be read, so the path is looked at again after each watch is added.
  void arm(int fd);
  /// Forgets the watch, whose descriptor is closed.
  void reset();

  /// Whether `event`, read from the descriptor, comes from this watch.
  bool owns(const inotify_event& event) const { return watch_ >= 0 && event.wd == watch_; }
  /// Whether `event` says that the way to the target changed, so `arm` should look again.
  bool concerns(const inotify_event& event) const;
  bool isArmed() const { return watch_ >= 0; }

private:
  void watch(int fd, const std::filesystem::path& folder);

  std::filesystem::path target_;
  std::string nextName_;
  int watch_ = -1;
};

}  // namespace pondrel
