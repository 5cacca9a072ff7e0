#include "platform/system/BackgroundWork.h"

#include <QRunnable>
#include <QThreadPool>

namespace pondrel::BackgroundWork {

namespace {

QThreadPool& pool() {
  // Never destroyed: destroying a pool waits for its tasks, and a task may never end.
  static QThreadPool* const shared = [] {
    auto* made = new QThreadPool;
    made->setMaxThreadCount(kThreads);
    made->setExpiryTimeout(30'000);
    return made;
  }();
  return *shared;
}

}  // namespace

void start(std::function<void()> task) { pool().start(QRunnable::create(std::move(task))); }

}  // namespace pondrel::BackgroundWork
