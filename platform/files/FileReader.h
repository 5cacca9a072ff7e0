#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

/// Bounded reads of files that other programs may have put in place. A file is opened
/// without following a symbolic link and without blocking, only a regular file is read, and
/// never more than one byte past the limit is taken in, whatever size the file claims: a FIFO
/// must not hang the application, nor a growing file bloat it.
namespace pondrel::FileReader {

struct Result {
  enum class Status { ok, missing, notRegular, tooLarge, failed };
  Status status = Status::failed;
  /// The content when `status` is ok; empty otherwise.
  std::string bytes;

  bool ok() const { return status == Status::ok; }
};

/// Reads the whole of `file` when it holds at most `limit` bytes.
Result read(const std::filesystem::path& file, std::size_t limit);

}  // namespace pondrel::FileReader
