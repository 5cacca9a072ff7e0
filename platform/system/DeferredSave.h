#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace pondrel {

/// Gathers the saves of a file that many changes write. A change asks for a save, which runs at
/// the next turn of the event loop, or, when the last save was less than `gap` ago, once that
/// gap is over; every change made meanwhile is written by that one save. So a flood of changes
/// (a thousand links, each starting a timer) costs a few writes and disk syncs, not one each,
/// and a lone change is on disk as soon as the work that made it returns to the loop.
///
/// `flush` saves what waits at once. The application's quit flushes, and an owner flushes
/// before it goes, so nothing waits past the run. A save that did not get through is owed
/// (`saveFailed`): it is made again by the next flush, though nothing changed since, and the
/// quit's flush is one. Without an application, or from another thread, there is no loop to
/// wait for and every request saves at once.
class DeferredSave : public QObject {
public:
  static constexpr std::chrono::milliseconds kGap{200};

  explicit DeferredSave(std::function<void()> save, std::chrono::milliseconds gap = kGap);

  void request();
  /// Saves now what waits, and a save that is owed.
  void flush();
  bool isPending() const { return pending_; }
  /// Called by the save that just ran when it did not get through: the next flush makes it
  /// again. No timer starts for it: the owner tries again when it sees fit (a safety timer),
  /// and the quit's flush at the latest.
  void saveFailed() { owed_ = true; }
  bool isOwed() const { return owed_; }

  /// Keeps `object` from saving ahead of this schedule: QSettings posts itself an update
  /// request after a change and, left alone, writes its file at the next turn of every turn
  /// that changed it.
  void holdUpdatesOf(QObject& object);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void saveNow();

  std::function<void()> save_;
  std::chrono::milliseconds gap_;
  QTimer timer_;
  QElapsedTimer sinceSave_;
  bool pending_ = false;
  bool owed_ = false;
};

}  // namespace pondrel
