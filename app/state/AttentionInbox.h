#pragma once

#include "core/base/Date.h"
#include "core/model/AttentionMessage.h"

#include <QObject>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace pondrel {

class DirectoryWatcher;

/// The folder into which coding agents drop one JSON message per file. Each pass reads the
/// message files oldest first under fixed limits, deletes what it read, clears away stray
/// files, and hands the pass's messages to `onMessages` in one batch. Main thread only.
///
/// Files come from other programs, so a candidate is opened without following links and
/// without blocking, only a regular file is read, and never more than one byte past the
/// limit: a FIFO or a file that keeps growing cannot hang or bloat the application.
class AttentionInbox : public QObject {
  Q_OBJECT

public:
  static constexpr std::size_t maxFileBytes = 65536;
  static constexpr std::size_t maxFilesPerPass = 200;
  /// A folder holding more entries than this is taken in parts, a pass at a time.
  static constexpr std::size_t maxListedEntries = 10000;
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
  };

  explicit AttentionInbox(std::filesystem::path folder, QObject* parent = nullptr);
  ~AttentionInbox() override;
  /// "inbox" in the application's data folder.
  static std::filesystem::path defaultFolder();

  /// Receives each non-empty batch, oldest file first.
  std::function<void(const std::vector<AttentionMessage>&)> onMessages;

  const std::filesystem::path& folder() const { return folder_; }
  bool retryPending() const { return retryPending_; }
  bool isWatching() const;

  /// Creates the folder (0700), starts watching it, and reads it once.
  void start();
  /// One pass; delivers its batch and, when a file was left for a second look, schedules one
  /// more pass unless one is already scheduled.
  void drain(Date now);
  /// One pass over the folder, without delivering.
  Pass read(Date now);

  void setClock(Clock clock) { clock_ = std::move(clock); }
  void setRetryScheduler(RetryScheduler scheduler) { scheduleRetry_ = std::move(scheduler); }

private:
  std::filesystem::path folder_;
  DirectoryWatcher* watcher_ = nullptr;
  bool retryPending_ = false;
  Clock clock_;
  RetryScheduler scheduleRetry_;
};

}  // namespace pondrel
