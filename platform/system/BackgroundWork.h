#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

/// Work that may wait on something outside the program (a folder on a slow disk, another
/// process, the X server) run away from the main thread, with its answer handed back there.
///
/// The threads belong to a small pool that is never waited for: a task stuck on a peer that
/// never answers holds one thread, never the main thread and never the program's exit.
namespace pondrel::BackgroundWork {

/// Threads the pool runs at most; further tasks wait their turn.
inline constexpr int kThreads = 4;

/// Runs `task` on one of the pool's threads.
void start(std::function<void()> task);

/// Tasks run on the pool one after another, in the order they were added, for a resource
/// that must not be used from two threads at once. Copies share one queue; tasks already
/// added still run when the last copy is gone.
class SerialQueue {
public:
  SerialQueue();
  void add(std::function<void()> task) const;

private:
  struct State;
  std::shared_ptr<State> state_;
};

/// Runs `work` on a pool thread, then `done` with its result on the main thread, unless
/// `receiver` is gone by then. `work` must not touch anything the main thread owns.
template <typename Work, typename Done>
void run(QObject* receiver, Work work, Done done) {
  start([guard = QPointer<QObject>(receiver), work = std::move(work), done = std::move(done)]() mutable {
    auto result = work();
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
      return;
    // Handed to the application object, which outlives every receiver: the receiver itself
    // may be deleted on the main thread while this runs.
    QMetaObject::invokeMethod(
        application,
        [guard = std::move(guard), done = std::move(done), result = std::move(result)]() mutable {
          if (guard)
            done(std::move(result));
        },
        Qt::QueuedConnection);
  });
}

}  // namespace pondrel::BackgroundWork
