#include "platform/files/AncestorWatch.h"

#include <string_view>
#include <system_error>

namespace pondrel {

namespace {

// Changed permissions count too: a folder that could not be watched for want of them may be
// watched now.
constexpr uint32_t kEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The watched folder's own name in its parent: removed, moved away, or replaced by a folder
// moved or made at its place; and the parent itself moved or removed, which takes the path
// away from the watched folder as well.
constexpr uint32_t kParentEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool isDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

/// The deepest folder above `target` that exists now; empty when there is none.
std::filesystem::path nearestFolderAbove(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  while (!folder.empty() && !isDirectory(folder)) {
    std::filesystem::path up = folder.parent_path();
    if (up == folder)
      return {};
    folder = std::move(up);
  }
  return folder;
}

}  // namespace

AncestorWatch::AncestorWatch(std::filesystem::path target) : target_(std::move(target).lexically_normal()) {
  // "a/b/" names the folder "a/b"; its parent is "a".
  if (!target_.has_filename() && target_.has_relative_path())
    target_ = target_.parent_path();
}

void AncestorWatch::arm(int fd) {
  std::filesystem::path folder = nearestFolderAbove(target_);
  // Each round follows the path down (or up) by what changed meanwhile; a path that keeps
  // changing costs no more rounds than it has levels, and its changes are told as events.
  for (auto level = target_.begin(); level != target_.end(); ++level) {
    watch(fd, folder);
    std::filesystem::path now = nearestFolderAbove(target_);
    if (now == folder)
      return;
    folder = std::move(now);
  }
}

void AncestorWatch::reset() {
  watch_ = parentWatch_ = -1;
  nextName_.clear();
  folderName_.clear();
}

void AncestorWatch::watch(int fd, const std::filesystem::path& folder) {
  // The parent first, so that the folder's removal right after is told by name. Adding a watch
  // on a folder watched already keeps its descriptor and takes the new events: going up, the
  // old parent becomes the watched folder, going down the other way round.
  const std::filesystem::path parent = folder.parent_path();
  const bool hasParent = !folder.empty() && !parent.empty() && parent != folder;
  const int addedParent = hasParent ? ::inotify_add_watch(fd, parent.c_str(), kParentEvents) : -1;
  const int added = folder.empty() ? -1 : ::inotify_add_watch(fd, folder.c_str(), kEvents);
  for (int old : {watch_, parentWatch_})
    if (old >= 0 && old != added && old != addedParent)
      ::inotify_rm_watch(fd, old);
  if (added < 0 && addedParent >= 0)
    ::inotify_rm_watch(fd, addedParent);
  watch_ = added;
  parentWatch_ = added >= 0 && addedParent != added ? addedParent : -1;
  nextName_.clear();
  folderName_.clear();
  if (added < 0)
    return;
  nextName_ = target_.lexically_relative(folder).begin()->string();
  folderName_ = folder.filename().string();
}

bool AncestorWatch::concerns(const inotify_event& event) const {
  if (event.wd < 0)
    return false;
  const std::string_view name = event.len > 0 ? std::string_view(event.name) : std::string_view();
  if (event.wd == watch_)
    return (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) || (!name.empty() && name == nextName_);
  if (event.wd != parentWatch_)
    return false;
  return (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) || (!name.empty() && name == folderName_);
}

}  // namespace pondrel
