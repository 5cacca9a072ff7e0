#include "platform/system/BackgroundWork.h"

#include <QRunnable>
#include <QThreadPool>

#include <deque>
#include <mutex>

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

struct SerialQueue::State {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool draining = false;
};

SerialQueue::SerialQueue() : state_(std::make_shared<State>()) {}

void SerialQueue::add(std::function<void()> task) const {
  {
    std::lock_guard lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
    if (state_->draining)
      return;
    state_->draining = true;
  }
  // One pool thread at a time works through the queue until it is empty.
  start([state = state_] {
    while (true) {
      std::function<void()> next;
      {
        std::lock_guard lock(state->mutex);
        if (state->tasks.empty()) {
          state->draining = false;
          return;
        }
        next = std::move(state->tasks.front());
        state->tasks.pop_front();
      }
      next();
    }
  });
}

}  // namespace pondrel::BackgroundWork
