#include "platform/files/AncestorWatch.h"

#include <string_view>
#include <system_error>

namespace pondrel {

namespace {

// Changed permissions count too: a folder that could not be watched for want of them may be
// watched now.
constexpr uint32_t kEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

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
  watch_ = -1;
  nextName_.clear();
}

void AncestorWatch::watch(int fd, const std::filesystem::path& folder) {
  // Adding a watch on a folder watched already keeps its descriptor.
  int added = folder.empty() ? -1 : ::inotify_add_watch(fd, folder.c_str(), kEvents);
  if (watch_ >= 0 && watch_ != added)
    ::inotify_rm_watch(fd, watch_);
  watch_ = added;
  nextName_.clear();
  if (added >= 0)
    nextName_ = target_.lexically_relative(folder).begin()->string();
}

bool AncestorWatch::concerns(const inotify_event& event) const {
  if (!owns(event))
    return false;
  if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
    return true;
  return event.len > 0 && std::string_view(event.name) == nextName_;
}

}  // namespace pondrel
