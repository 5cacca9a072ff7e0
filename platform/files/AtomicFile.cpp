#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pondrel::AtomicFile {

namespace {

/// 0, or the error number of the write that failed.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

/// Writes, syncs and closes the new file; 0, or the error number of the first step that failed.
int fill(int fd, std::string_view bytes) {
  int error = writeAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0)
    error = errno;
  // A full disk may only show when the file is closed (network file systems report it then).
  if (::close(fd) != 0 && error == 0)
    error = errno;
  return error;
}

/// Makes the rename itself durable; a failure here loses nothing already written.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SaveOutcome write(const std::filesystem::path& file, std::string_view bytes) {
  if (file.filename().empty())
    return SaveError::fromErrno(file, EINVAL);
  std::filesystem::path folder = file.parent_path();
  // mkostemp creates the file 0600 (the umask can only narrow that).
  std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return SaveError::fromErrno(file, errno);
  int error = fill(fd, bytes);
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return SaveError::fromErrno(file, error);
  }
  syncFolder(folder);
  return Done{};
}

bool restrictToOwner(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok && (info.st_mode & 077) != 0)
    ok = ::fchmod(fd, info.st_mode & 0600) == 0;
  ::close(fd);
  return ok;
}

}  // namespace pondrel::AtomicFile
