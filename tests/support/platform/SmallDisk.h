#pragma once

#include <QTemporaryDir>

#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace pondrel::testing {

/// A small file system of its own (tmpfs) that a test fills or makes read-only, as a user's
/// full or read-only disk. It is mounted only in a mount namespace of the test's own
/// (`runWithPrivateMounts`, which sets PONDREL_PRIVATE_MOUNTS), so nobody else sees it and it
/// vanishes with the test; anywhere else `mount` answers false.
class SmallDisk {
public:
  static constexpr const char* kSize = "size=256k";

  ~SmallDisk() {
    if (mounted_)
      ::umount2(path().c_str(), MNT_DETACH);
  }

  static bool available() { return std::getenv("PONDREL_PRIVATE_MOUNTS") != nullptr; }

  /// Mounts it over the folder `at` (one of its own when none is given), which must exist.
  bool mount(std::filesystem::path at = {}) {
    at_ = at.empty() ? std::filesystem::path(folder_.path().toStdString()) : std::move(at);
    mounted_ = available() && folder_.isValid() &&
               ::mount("tmpfs", at_.c_str(), "tmpfs", 0, (std::string(kSize) + ",mode=0700").c_str()) == 0;
    return mounted_;
  }

  const std::filesystem::path& path() const { return at_; }

  /// Takes every free byte: new files can still be made, but nothing written into them.
  void fill() {
    std::ofstream filler(path() / ".filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  void makeRoom() { std::filesystem::remove(path() / ".filler"); }

  /// False when the file system could not be switched.
  bool setReadOnly(bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", path().c_str(), "tmpfs", flags, kSize) == 0;
  }

private:
  QTemporaryDir folder_;
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace pondrel::testing
