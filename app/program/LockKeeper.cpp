/*
 * Takes the data folder's lock again each time the watched lock path changes. It remembers the
 * last state so that the system log hears only of a change of state.
 */
#include "app/program/LockKeeper.h"

#include "platform/system/SystemLog.h"

namespace pondrel {

// The first state mirrors what the start left, so keep() logs only when the lock now differs from
// it.
LockKeeper::LockKeeper(DataFolderLock& lock, QObject* parent)
    : QObject(parent), lock_(lock), watcher_(lock.file()),
      state_(lock.isHeld() ? DataFolderLock::State::held : DataFolderLock::State::unavailable) {
  connect(&watcher_, &PathWatcher::changed, this, &LockKeeper::keep);
  watcher_.start();
  // The path may have changed between the start's look and the watch.
  keep();
}

void LockKeeper::keep() {
  const DataFolderLock::State was = state_;
  state_ = lock_.keep();
  if (state_ == was)
    return;
  switch (state_) {
  case DataFolderLock::State::held:
    // Getting the lock back needs no report.
    break;
  case DataFolderLock::State::heldElsewhere:
    SystemLog::write("The lock file " + lock_.file().string() + " was removed or replaced, and another Pondrel " +
                     "locked the data folder " + lock_.folder().string() +
                     " first: two copies now run on that folder; quit one of them.");
    break;
  case DataFolderLock::State::unavailable:
    SystemLog::write("Pondrel could not lock its data folder again (" + lock_.problem() +
                     "); a second Pondrel on this folder is not kept out.");
    break;
  }
}

}  // namespace pondrel
