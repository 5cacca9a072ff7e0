#pragma once

#include "platform/files/DataFolderLock.h"
#include "platform/files/PathWatcher.h"

#include <QObject>

namespace pondrel {

/// Holds the data folder's lock for the whole run. Whoever removes or replaces its file, or a
/// folder on the way to it, takes the lock with it, and a copy started then (without a bus that
/// would tell it of this one) would lock a new file and run beside this one. So the lock path is
/// watched and the lock taken again at once on the file it names now. A copy that got there
/// first, or a lock that cannot be had, is told in the log once.
class LockKeeper : public QObject {
  Q_OBJECT

public:
  /// `lock` as the start left it: held, or not to be had.
  explicit LockKeeper(DataFolderLock& lock, QObject* parent = nullptr);

private:
  void keep();

  DataFolderLock& lock_;
  PathWatcher watcher_;
  DataFolderLock::State state_;
};

}  // namespace pondrel
