/*
 * Reads the running program's path from the /proc/self/exe link and pairs it with the build-time
 * install folder; isInstalledCopy compares the two after resolving both, then rules out
 * removable-disk and bundle mount paths.
 */
#include "platform/system/Installation.h"

#include <string>

#ifndef PONDREL_INSTALL_BINDIR
#define PONDREL_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace pondrel {

namespace {

std::filesystem::path resolvedPath(const std::filesystem::path& path) {
  std::error_code error;
  auto resolved = std::filesystem::canonical(path, error);
  // A path that does not exist or cannot be resolved comes back empty, which isInstalledCopy takes
  // as not installed.
  return error ? std::filesystem::path() : resolved;
}

}  // namespace

Installation Installation::current() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return Installation{error ? std::filesystem::path() : executable, PONDREL_INSTALL_BINDIR};
}

bool Installation::isInstalledCopy() const {
  if (executable.filename() != "pondrel")
    return false;
  auto program = resolvedPath(executable);
  auto folder = resolvedPath(installedBinFolder);
  if (program.empty() || folder.empty() || program.parent_path() != folder)
    return false;
  const std::string path = program.string();
  for (const char* prefix : {"/media/", "/run/media/"})
    if (path.rfind(prefix, 0) == 0)
      return false;
  return path.find("/.mount_") == std::string::npos;
}

}  // namespace pondrel
