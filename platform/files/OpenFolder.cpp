#include "platform/files/OpenFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string_view>

namespace pondrel {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

OpenFolder::OpenFolder(const std::filesystem::path& folder) : fd_(::open(folder.c_str(), kFolderFlags)) {}

OpenFolder::OpenFolder(const OpenFolder& parent, const std::string& name)
    : fd_(parent ? ::openat(parent.fd_, name.c_str(), kFolderFlags) : -1) {}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::optional<std::vector<std::string>> OpenFolder::names(std::size_t limit) const {
  if (fd_ < 0)
    return std::nullopt;
  // The stream closes what it is given, and the folder stays open for the *at() calls.
  int listing = ::dup(fd_);
  if (listing < 0)
    return std::nullopt;
  DIR* directory = ::fdopendir(listing);
  if (!directory) {
    ::close(listing);
    return std::nullopt;
  }
  // The copy shares its position with the folder: a second listing starts from the top too.
  ::rewinddir(directory);
  std::vector<std::string> names;
  while (names.size() < limit) {
    const dirent* entry = ::readdir(directory);
    if (!entry)
      break;
    std::string_view name(entry->d_name);
    if (name != "." && name != "..")
      names.emplace_back(name);
  }
  ::closedir(directory);
  return names;
}

}  // namespace pondrel
