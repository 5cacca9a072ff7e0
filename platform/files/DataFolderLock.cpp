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

/// A path replaced this many times while it is being locked is left for the next look.
constexpr int kLockTries = 8;

std::string errorText(int error) { return std::generic_category().message(error); }

/// Opens the lock file without following a link and without blocking on a FIFO put there;
/// read-only where the folder cannot be written, since flock needs no write access. On
/// failure, errno is the cause of the first try: the second only looks for a file that is
/// there already.
int openLockFile(const std::filesystem::path& path) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
  if (fd >= 0)
    return fd;
  const int cause = errno;
  if (cause == EACCES || cause == EROFS || cause == ENOSPC || cause == EDQUOT)
    fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (fd < 0)
    errno = cause;
  return fd;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

/// Whether `path` names the file open on `fd`, and not a file made at its place since.
bool pathNames(const std::filesystem::path& path, int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named);
}

}  // namespace

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::filesystem::path DataFolderLock::file() const {
  return folder_.parent_path() / (folder_.filename().string() + ".lock");
}

bool DataFolderLock::isHeld() const { return fd_ >= 0 && pathNames(file(), fd_); }

DataFolderLock::State DataFolderLock::take() { return fd_ >= 0 ? State::held : lockAgain(); }

DataFolderLock::State DataFolderLock::keep() { return isHeld() ? State::held : lockAgain(); }

DataFolderLock::State DataFolderLock::lockAgain() {
  if (auto made = DataFolder::makePrivate(folder_); !made) {
    problem_ = made.error().describe();
    return State::unavailable;
  }
  const std::filesystem::path path = file();
  for (int tries = 0; tries < kLockTries; ++tries) {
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
    // The holder of a file that was removed meanwhile may have let it go for a new one.
    if (!pathNames(path, fd)) {
      ::close(fd);
      continue;
    }
    if (info.st_uid == ::getuid() && (info.st_mode & 077) != 0)
      ::fchmod(fd, info.st_mode & 0600);
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
    problem_.clear();
    return State::held;
  }
  return State::heldElsewhere;
}

DataFolderLock::State DataFolderLock::unavailable(const std::string& reason) {
  problem_ = file().string() + ": " + reason;
  return State::unavailable;
}

}  // namespace pondrel
