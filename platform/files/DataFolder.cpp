#include "platform/files/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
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

/// 0 when `path` is a directory (a link to one included), else the error number that says why.
int directoryError(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

Result<Done, FolderError> directoryOutcome(const std::filesystem::path& folder) {
  if (int code = directoryError(folder))
    return FolderError{folder, code};
  return Done{};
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

std::string FolderError::describe() const {
  // The generic category's message is strerror's text, as a save's reason gives it.
  return folder.string() + ": " + std::generic_category().message(code);
}

Result<Done, FolderError> makePrivate(const std::filesystem::path& folder) {
  if (folder.empty())
    return FolderError{folder, ENOENT};
  struct stat info {};
  if (::lstat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) != 0)
      ::chmod(folder.c_str(), info.st_mode & 0700);
    return directoryOutcome(folder);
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
      return FolderError{*it, errno};
  return directoryOutcome(folder);
}

SaveOutcome makeFolderFor(const std::filesystem::path& file) {
  // A bare file name is saved in the current folder, which is there.
  if (file.parent_path().empty())
    return Done{};
  Result<Done, FolderError> made = makePrivate(file.parent_path());
  if (!made)
    return SaveError{file, made.error().describe()};
  return Done{};
}

}  // namespace pondrel::DataFolder
