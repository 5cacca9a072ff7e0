#pragma once

#include <filesystem>

namespace pondrel {

/// Where the running program lies, and where an installed copy would lie. Open at login is
/// turned on by itself only for an installed copy, never for one run from a build tree, a
/// removable disk or an unpacked bundle.
struct Installation {
  std::filesystem::path executable;
  /// The folder `cmake --install` puts the program in.
  std::filesystem::path installedBinFolder;

  static Installation current();

  /// The executable is "pondrel" in the installed folder (after resolving links), and lies
  /// neither on a removable disk (/media, /run/media) nor in a self-mounting bundle (a
  /// "/.mount_" folder).
  bool isInstalledCopy() const;
};

}  // namespace pondrel
