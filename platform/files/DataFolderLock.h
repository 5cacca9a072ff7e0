#pragma once

#include <filesystem>
#include <string>

namespace pondrel {

/// Keeps one Pondrel to a data folder: an advisory lock (flock) on a 0600 file beside it,
/// "Pondrel.lock" next to ".../Pondrel", held while this object lives. Two copies on one folder
/// would both claim inbox files and both write the waiting list whole, each dropping what only
/// the other had read. The kernel lets the lock go with its process, so a run that was killed
/// leaves nothing that blocks the next one.
///
/// The file lies outside the data folder so that it never holds that folder open (the kernel
/// would hold back the folder's removal event from its watchers) and is not lost when the
/// folder is removed. Whoever removes the file itself takes the lock with it: the holder
/// `keep`s it on the file that the path names afterwards.
class DataFolderLock {
public:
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

  /// Makes the data folder and tries once for its lock, without waiting; a lock already held
  /// stays held. A file removed or replaced while it was being locked is let go and the one at
  /// the path now is tried, so a lock held means the path names the locked file.
  State take();
  /// For the holder, after the lock path may have changed: whether the path still names the
  /// locked file, or else the lock taken again on the file it names now (made afresh when
  /// there is none). The lock held before is let go only once the new one is held.
  State keep();
  /// Whether the path names the file this lock is held on.
  bool isHeld() const;
  /// "PATH: REASON" of the last `take()` or `keep()` that found no lock to be had: the lock
  /// file's, or the data folder's when that could not be made.
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file() const;

private:
  State lockAgain();
  State unavailable(const std::string& reason);

  std::filesystem::path folder_;
  int fd_ = -1;
  std::string problem_;
};

}  // namespace pondrel
