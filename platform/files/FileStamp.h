#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace pondrel {

/// What tells whether a file changed since it was read: its identity, modification time
/// (to the nanosecond) and size.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  long long modifiedSeconds = 0;
  long long modifiedNanoseconds = 0;
  long long size = 0;
  bool operator==(const FileStamp&) const = default;

  static FileStamp of(const struct stat& info) {
    return FileStamp{info.st_dev, info.st_ino, static_cast<long long>(info.st_mtim.tv_sec),
                     static_cast<long long>(info.st_mtim.tv_nsec), static_cast<long long>(info.st_size)};
  }
};

}  // namespace pondrel
