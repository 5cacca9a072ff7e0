#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace pondrel::testing {

/// The permission bits of `path` itself (a symbolic link is not followed); 0 when there is
/// nothing there.
inline mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

}  // namespace pondrel::testing
