#include "platform/files/OpenFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pondrel {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

int flagsFor(OpenFolder::Link link) {
  return link == OpenFolder::Link::refuse ? kFolderFlags | O_NOFOLLOW : kFolderFlags;
}

}  // namespace

OpenFolder::OpenFolder(const std::filesystem::path& folder, Link link) : fd_(::open(folder.c_str(), flagsFor(link))) {}

OpenFolder::OpenFolder(const OpenFolder& parent, const std::string& name)
    : fd_(parent ? ::openat(parent.fd_, name.c_str(), kFolderFlags) : -1) {}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::optional<std::vector<std::string>> OpenFolder::names(std::size_t limit) const {
  std::vector<std::string> names;
  bool listed = limit == 0 ? fd_ >= 0 : visitNames([&](std::string_view name) {
    names.emplace_back(name);
    return names.size() < limit;
  });
  if (!listed)
    return std::nullopt;
  return names;
}

bool OpenFolder::visitNames(const std::function<bool(std::string_view)>& visit) const {
  if (fd_ < 0)
    return false;
  // The stream closes what it is given, and the folder stays open for the *at() calls.
  int listing = ::dup(fd_);
  if (listing < 0)
    return false;
  DIR* directory = ::fdopendir(listing);
  if (!directory) {
    ::close(listing);
    return false;
  }
  // The copy shares its position with the folder: a second listing starts from the top too.
  ::rewinddir(directory);
  while (const dirent* entry = ::readdir(directory)) {
    std::string_view name(entry->d_name);
    if (name != "." && name != ".." && !visit(name))
      break;
  }
  ::closedir(directory);
  return true;
}

}  // namespace pondrel
