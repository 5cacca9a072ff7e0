/*
 * Opens a file by path, or by name inside an open folder descriptor, and hands the descriptor to
 * one shared reader that checks it is regular, sizes its buffer from fstat, reads until end of
 * file or one byte past the limit, and closes the descriptor on every path.
 */
#include "platform/files/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace pondrel::FileReader {

namespace {

constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

Result failure(Result::Status status) { return Result{status, {}, {}}; }

/// Reads the file `open` gave, closing it.
Result readOpened(int fd, std::size_t limit) {
  // errno still holds the open's error here, since nothing runs between the open and this check.
  if (fd < 0)
    return failure(errno == ENOENT ? Result::Status::missing : Result::Status::failed);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return failure(Result::Status::notRegular);
  }
  // A regular file's own size is worth believing when it says no: nothing is read then.
  if (info.st_size > 0 && static_cast<unsigned long long>(info.st_size) > limit) {
    ::close(fd);
    return failure(Result::Status::tooLarge);
  }
  Result result{Result::Status::ok, {}, FileStamp::of(info)};
  // Room for one byte past the limit, so that a file holding more than it shows up; at SIZE_MAX no
  // extra byte fits.
  const std::size_t cap = limit < SIZE_MAX ? limit + 1 : limit;
  // The first guess is the claimed size plus one, so an unchanged file ends at the second read
  // returning 0; e.g. 10 bytes, limit 100: buffer 11, reads give 10, then 0.
  result.bytes.resize(std::min<std::size_t>(cap, std::max<off_t>(info.st_size, 0) + 1));
  std::size_t filled = 0;
  while (filled < cap) {
    if (filled == result.bytes.size())
      result.bytes.resize(std::min(cap, result.bytes.size() * 2 + 4096));
    ssize_t got = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      ::close(fd);
      return failure(Result::Status::failed);
    }
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // The extra byte arrived, so the file grew past the limit while it was read.
  if (filled > limit)
    return failure(Result::Status::tooLarge);
  result.bytes.resize(filled);
  return result;
}

}  // namespace

Result read(const std::filesystem::path& file, std::size_t limit) {
  return readOpened(::open(file.c_str(), kFileFlags), limit);
}

Result readAt(int folder, const std::string& name, std::size_t limit) {
  return readOpened(::openat(folder, name.c_str(), kFileFlags), limit);
}

}  // namespace pondrel::FileReader
