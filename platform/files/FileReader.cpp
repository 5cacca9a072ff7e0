#include "platform/files/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace pondrel::FileReader {

namespace {

Result failure(Result::Status status) { return Result{status, {}}; }

}  // namespace

Result read(const std::filesystem::path& file, std::size_t limit) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return failure(errno == ENOENT ? Result::Status::missing : Result::Status::failed);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return failure(Result::Status::notRegular);
  }
  Result result{Result::Status::ok, {}};
  const std::size_t cap = limit < SIZE_MAX ? limit + 1 : limit;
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
  if (filled > limit)
    return failure(Result::Status::tooLarge);
  result.bytes.resize(filled);
  return result;
}

}  // namespace pondrel::FileReader
