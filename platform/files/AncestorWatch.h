#pragma once

#include <sys/inotify.h>

#include <filesystem>
#include <string>

namespace pondrel {

/// Two inotify watches, on a descriptor their owner reads: one on the nearest existing folder
/// above `target`, for the one name in it that leads down to the target, and one on that
/// folder's parent, for the folder's own name. Together they tell when the target or a folder
/// on the way to it is made, removed, moved or replaced, and when the watched folder itself
/// goes. The parent tells that by name: the kernel holds back a folder's own removal event
/// while anything keeps it open (a file open inside it, a shell's working folder). Other names
/// there (the neighbours' atomic writes) do not concern it. A watcher keeps one beside its own
/// watches so that whatever it watches can go and come back, however much of the path went
/// with it.
class AncestorWatch {
public:
  explicit AncestorWatch(std::filesystem::path target);

  /// Watches the nearest existing folder above the target, and its parent, now, on `fd`, and
  /// lets go of the folders watched before. The folders of a `mkdir -p` come faster than their
  /// events could be read, so the path is looked at again after each watch is added.
  void arm(int fd);
  /// Forgets the watches, whose descriptor is closed.
  void reset();

  /// Whether `event`, read from the descriptor, comes from one of these watches.
  bool owns(const inotify_event& event) const {
    return event.wd >= 0 && (event.wd == watch_ || event.wd == parentWatch_);
  }
  /// Whether `event` says that the way to the target changed, so `arm` should look again.
  bool concerns(const inotify_event& event) const;
  /// The folders watched now: none, the nearest one above the target, or that one and its parent.
  int watchCount() const { return (watch_ >= 0 ? 1 : 0) + (parentWatch_ >= 0 ? 1 : 0); }

private:
  void watch(int fd, const std::filesystem::path& folder);

  std::filesystem::path target_;
  /// The name below the watched folder on the way to the target, and the watched folder's
  /// own name in its parent.
  std::string nextName_;
  std::string folderName_;
  int watch_ = -1;
  int parentWatch_ = -1;
};

}  // namespace pondrel
