#pragma once

#include "platform/files/AncestorWatch.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

class QSocketNotifier;

namespace pondrel {

/// Tells, once per burst, that something changed in a small folder tree: the root and the
/// folders below it down to a fixed depth (symbolic links to folders followed), watched with
/// inotify on the Qt event loop. Entries created, deleted, moved in or out, files closed after
/// writing, and changed permissions count; names beginning with "." (temporary files of atomic
/// writers) do not.
/// The nearest existing folder above the root is watched too (its parent, while that
/// exists), and the folder above that for its name, so the root, and the folders above it,
/// may appear, vanish (even while something holds them open) and come back.
/// Watches follow folders as they come and go. The first change starts a wait of
/// `coalescing`; further changes during the wait are absorbed and `changed` is emitted once
/// when it ends; a change after that starts a new wait.
class FolderTreeWatcher : public QObject {
  Q_OBJECT

public:
  static constexpr std::chrono::milliseconds kCoalescing{1000};
  /// More watches than this are never added, so an odd tree cannot use up the user's
  /// inotify watches.
  static constexpr std::size_t kMaxWatches = 2000;

  FolderTreeWatcher(std::filesystem::path root, int depth, std::chrono::milliseconds coalescing = kCoalescing,
                    QObject* parent = nullptr);
  ~FolderTreeWatcher() override;

  /// Starts watching whatever of the tree exists; false only when inotify is unavailable.
  bool start();
  bool isStarted() const { return fd_ >= 0; }
  /// The folders watched now, the nearest one above the root and its parent included.
  std::size_t watchCount() const { return paths_.size() + std::size_t(ancestor_.watchCount()); }

signals:
  void changed();

private:
  void readEvents();
  void rearm();
  void addWatch(const std::filesystem::path& folder, int level);
  void addBelow(const std::filesystem::path& folder, int levels);
  void stop();
  void noteChange();

  std::filesystem::path root_;
  int depth_;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QTimer coalesce_;
  /// Watched folder of the tree → watch descriptor, and descriptor → level below the root
  /// (the root is 0). Two paths can lead to one folder through a link; such a folder keeps
  /// the level of the first.
  std::map<std::string, int> paths_;
  std::map<int, int> levels_;
  AncestorWatch ancestor_;
};

}  // namespace pondrel
