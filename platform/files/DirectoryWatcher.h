#pragma once

#include "platform/files/AncestorWatch.h"

#include <QObject>

#include <filesystem>

class QSocketNotifier;

namespace pondrel {

/// Tells when entries of one folder were created, finished writing, moved in or touched,
/// through inotify on the Qt event loop. Events that arrive together are reported once.
/// Removals of entries are not reported: the application's own deletions need no second look.
///
/// The folder is watched for the whole run, whatever happens to it: when it is removed,
/// moved away or replaced, the nearest existing folder above it is watched for the name that
/// leads down to it, and a folder that comes at its place is taken up at once. Its coming,
/// its going and anything else put at its place are reported too, so that a reader looks at
/// what is there now. A symbolic link at its place is never watched, nor followed.
class DirectoryWatcher : public QObject {
  Q_OBJECT

public:
  explicit DirectoryWatcher(std::filesystem::path folder, QObject* parent = nullptr);
  ~DirectoryWatcher() override;

  /// Starts watching; answers whether the folder itself is watched now. Unless inotify is
  /// unavailable, a folder missing now is taken up when it comes.
  bool start();
  /// Whether the folder itself is watched now.
  bool isWatching() const { return watch_ >= 0; }

signals:
  void changed();

private:
  void readEvents();
  void follow();
  void stop();

  std::filesystem::path folder_;
  AncestorWatch ancestor_;
  int fd_ = -1;
  int watch_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pondrel
