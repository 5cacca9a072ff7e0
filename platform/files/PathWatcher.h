#pragma once

#include "platform/files/AncestorWatch.h"

#include <QObject>

#include <filesystem>

namespace pondrel {

/// Tells when whatever a path names may have changed: the entry at the path, or a folder on
/// the way to it, made, removed, moved or replaced, through inotify on the Qt event loop.
/// Events that arrive together are reported once. What is in the entry is not watched.
class PathWatcher : public QObject {
  Q_OBJECT

public:
  explicit PathWatcher(std::filesystem::path path, QObject* parent = nullptr);
  ~PathWatcher() override;

  /// Starts watching; false only when inotify is unavailable.
  bool start();

signals:
  void changed();

private:
  void readEvents();

  AncestorWatch ancestor_;
  int fd_ = -1;
};

}  // namespace pondrel
