#pragma once

#include <QObject>

#include <filesystem>

class QSocketNotifier;

namespace pondrel {

/// Tells when entries of one folder were created, finished writing, moved in or touched,
/// through inotify on the Qt event loop. Events that arrive together are reported once.
/// Removals are not reported: the application's own deletions need no second look. When the
/// folder itself goes away the watch ends, and only a new `start()` brings it back.
class DirectoryWatcher : public QObject {
  Q_OBJECT

public:
  explicit DirectoryWatcher(std::filesystem::path folder, QObject* parent = nullptr);
  ~DirectoryWatcher() override;

  /// Starts watching; answers false (and watches nothing) when the folder cannot be watched.
  bool start();
  bool isWatching() const { return watch_ >= 0; }

signals:
  void changed();

private:
  void readEvents();
  void stop();

  std::filesystem::path folder_;
  int fd_ = -1;
  int watch_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pondrel
