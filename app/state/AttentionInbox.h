#pragma once

#include "core/base/Date.h"
#include "core/model/AttentionMessage.h"
#include "platform/files/FileStamp.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pondrel {

class DirectoryWatcher;
class OpenFolder;

/// The folder into which coding agents drop one JSON message per file. Each pass reads the
/// message files oldest first under fixed limits, clears away stray files, and hands the
/// pass's messages to `onMessages` in one batch. Main thread only.
///
/// Files come from other programs, so a candidate is opened without following links and
/// without blocking, only a regular file is read, and never more than one byte past the
/// limit: a FIFO or a file that keeps growing cannot hang or bloat the application.
///
/// An agent may put a new file under a name the moment the old one was read (a resolve
/// renamed over its question), so a file is first moved to a private name of the inbox's
/// own and read there: the name is free again for the next message, and what is deleted is
/// always what was read. The file of a message that was handed over stays until
/// `discardDelivered()` says that what it carried is saved; one left behind by a run that
/// ended before is read again by the next.
class AttentionInbox : public QObject {
  Q_OBJECT

public:
  static constexpr std::size_t maxFileBytes = 65536;
  static constexpr std::size_t maxFilesPerPass = 200;
  /// Message files a pass takes into account; a folder holding more is taken in parts.
  static constexpr std::size_t maxListedEntries = 10000;
  /// Names a pass looks at, of every kind, and how many of the other files it checks for
  /// age: hidden and stray files never crowd out the messages, nor make a pass unbounded.
  static constexpr std::size_t maxScannedEntries = 100000;
  static constexpr std::size_t maxStrayChecks = 1000;
  static constexpr int retryDelayMilliseconds = 2000;
  /// A file that is not a message goes once its modification time is this far from now.
  static constexpr double strayAgeSeconds = 3600;

  using Clock = std::function<Date()>;
  /// Runs a task `retryDelayMilliseconds` later on the main thread, or never once the inbox
  /// is gone.
  using RetryScheduler = std::function<void(std::function<void()>)>;

  struct Pass {
    std::vector<AttentionMessage> messages;
    /// A file that may still be being written was left for a second look.
    bool wantsRetry = false;
    /// The pass stopped at its limit with more files waiting.
    bool stoppedAtLimit = false;
  };

  explicit AttentionInbox(std::filesystem::path folder, QObject* parent = nullptr);
  ~AttentionInbox() override;
  /// "inbox" in the application's data folder.
  static std::filesystem::path defaultFolder();

  /// Receives each non-empty batch, oldest file first.
  std::function<void(const std::vector<AttentionMessage>&)> onMessages;
  /// Told when the folder is found to be a symbolic link, and therefore left alone: once,
  /// and again when a link takes the place of a folder that was read.
  std::function<void()> onRefusedFolder;

  const std::filesystem::path& folder() const { return folder_; }
  bool retryPending() const { return retryPending_; }
  /// Whether files of messages handed over are kept, waiting for `discardDelivered()`.
  bool keepsDelivered() const { return !delivered_.empty(); }
  bool isWatching() const;

  /// Creates the folder (0700), starts watching it, and reads it once. It stays watched for
  /// the run: a folder made again at its place (after it was removed or moved away) is read
  /// at once.
  void start();
  /// One pass; delivers its batch and, when a file was left for a second look, schedules one
  /// more pass unless one is already scheduled. A pass that stopped at its limit is followed
  /// by the next one on the next turn of the event loop, until the folder is read.
  void drain(Date now);
  /// One pass over the folder, without delivering.
  Pass read(Date now);
  /// What every message handed over so far carried is saved: their files go. A file that
  /// cannot be deleted now is tried again at the next call.
  void discardDelivered();

  void setClock(Clock clock) { clock_ = std::move(clock); }
  void setRetryScheduler(RetryScheduler scheduler) { scheduleRetry_ = std::move(scheduler); }

private:
  struct Candidate;

  bool listCandidates(const OpenFolder& folder, Date now, std::vector<Candidate>& candidates) const;
  std::optional<std::string> claim(const OpenFolder& folder, const std::string& name);
  bool take(const OpenFolder& folder, const Candidate& candidate, Date now, Pass& pass);
  void scheduleFollowUp();
  void noteRefusedFolder();

  std::filesystem::path folder_;
  DirectoryWatcher* watcher_ = nullptr;
  bool retryPending_ = false;
  bool followUpPending_ = false;
  bool refusalNoted_ = false;
  /// The private names of the files whose messages were handed over, with the file read.
  std::map<std::string, FileStamp, std::less<>> delivered_;
  std::uint64_t lastClaim_ = 0;
  Clock clock_;
  RetryScheduler scheduleRetry_;
};

}  // namespace pondrel
