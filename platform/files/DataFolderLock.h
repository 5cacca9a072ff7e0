#pragma once

#include <filesystem>
#include <string>

namespace pondrel {

/// Keeps one Pondrel to a data folder: an advisory lock (flock) on a 0600 file inside it,
/// held while this object lives. Two copies on one folder would both claim inbox files and
/// both write the waiting list whole, each dropping what only the other had read. The kernel
/// lets the lock go with its process, so a run that was killed leaves nothing that blocks the
/// next one.
class DataFolderLock {
public:
  static constexpr const char* kFileName = "pondrel.lock";

  enum class State {
    /// This process holds the folder now.
    held,
    /// Another process holds it.
    heldElsewhere,
    /// No lock can be had here (a folder that cannot be made or written, a lock path that is
    /// not a regular file); `problem()` says why.
    unavailable,
  };

  explicit DataFolderLock(std::filesystem::path folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// Tries once, without waiting; a lock already held stays held.
  State take();
  /// "PATH: REASON" of the last `take()` that found no lock to be had: the lock file's, or the
  /// folder's when that could not be made.
  const std::string& problem() const { return problem_; }
  std::filesystem::path file() const { return folder_ / kFileName; }

private:
  State unavailable(const std::string& reason);

  std::filesystem::path folder_;
  int fd_ = -1;
  std::string problem_;
};

}  // namespace pondrel
