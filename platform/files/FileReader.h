#pragma once

#include "platform/files/FileStamp.h"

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
  /// The file as it was opened, before its bytes were read, so that a write during the read
  /// shows as a change later (ok only).
  FileStamp stamp;

  bool ok() const { return status == Status::ok; }
};

/// Reads the whole of `file` when it holds at most `limit` bytes.
Result read(const std::filesystem::path& file, std::size_t limit);

/// The same for the entry `name` of the open folder `folder` (a file descriptor, as
/// `OpenFolder::fd()` gives).
Result readAt(int folder, const std::string& name, std::size_t limit);

}  // namespace pondrel::FileReader
