#include "platform/files/DataFolderLock.h"

#include "platform/files/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace pondrel {

namespace {

std::string errorText(int error) { return std::generic_category().message(error); }

/// Opens the lock file without following a link and without blocking on a FIFO put there;
/// read-only where the folder cannot be written, since flock needs no write access.
int openLockFile(const std::filesystem::path& path) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ENOSPC || errno == EDQUOT))
    fd = ::open(path.c_str(), O_RDONLY | kFlags);
  return fd;
}

}  // namespace

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

DataFolderLock::State DataFolderLock::take() {
  if (fd_ >= 0)
    return State::held;
  if (auto made = DataFolder::makePrivate(folder_); !made) {
    problem_ = made.error().describe();
    return State::unavailable;
  }
  const std::filesystem::path path = file();
  int fd = openLockFile(path);
  if (fd < 0)
    return unavailable(errorText(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return unavailable("Not a regular file");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      return State::heldElsewhere;
    return unavailable(errorText(error));
  }
  if (info.st_uid == ::getuid() && (info.st_mode & 077) != 0)
    ::fchmod(fd, info.st_mode & 0600);
  fd_ = fd;
  problem_.clear();
  return State::held;
}

DataFolderLock::State DataFolderLock::unavailable(const std::string& reason) {
  problem_ = file().string() + ": " + reason;
  return State::unavailable;
}

}  // namespace pondrel
