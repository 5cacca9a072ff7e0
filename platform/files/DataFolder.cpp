#include "platform/files/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace pondrel::DataFolder {

namespace {

std::filesystem::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home)
    return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

bool isDirectory(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::filesystem::path resolve(std::string_view xdgDataHome, const std::filesystem::path& home) {
  std::filesystem::path base(xdgDataHome);
  if (xdgDataHome.empty() || !base.is_absolute())
    base = home / ".local" / "share";
  return base / "Pondrel";
}

const std::filesystem::path& location() {
  static const std::filesystem::path folder = [] {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return resolve(xdg ? xdg : "", homeFolder());
  }();
  return folder;
}

std::filesystem::path inbox() { return location() / "inbox"; }

bool makePrivate(const std::filesystem::path& folder) {
  if (folder.empty())
    return false;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) != 0)
      ::chmod(folder.c_str(), info.st_mode & 0700);
    return isDirectory(folder);
  }
  // Create from the outermost missing folder inwards, each 0700 from the start.
  std::vector<std::filesystem::path> missing;
  for (auto path = folder; !path.empty() && ::lstat(path.c_str(), &info) != 0; path = path.parent_path()) {
    missing.push_back(path);
    if (path == path.parent_path())
      break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  return isDirectory(folder);
}

}  // namespace pondrel::DataFolder
