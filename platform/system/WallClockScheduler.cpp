#include "platform/system/WallClockScheduler.h"

#include "platform/system/WallClockTimer.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

/// Owns one timer object. The timer may be the one whose signal is running right now, so it
/// is stopped at once and deleted by the event loop afterwards.
class TimerWake final : public Scheduler::Wake {
public:
  explicit TimerWake(QObject* timer) : timer_(timer) {}
  ~TimerWake() override {
    if (!timer_)
      return;
    if (auto* wall = qobject_cast<WallClockTimer*>(timer_.data()))
      wall->stop();
    if (auto* interval = qobject_cast<QTimer*>(timer_.data()))
      interval->stop();
    timer_->disconnect();
    timer_->deleteLater();
  }

private:
  QPointer<QObject> timer_;
};

}  // namespace

std::unique_ptr<Scheduler::Wake> WallClockScheduler::at(Date at, double, std::function<void()> action) {
  auto* timer = new WallClockTimer();
  QObject::connect(timer, &WallClockTimer::fired, timer, [action = std::move(action)] { action(); });
  timer->start(at);
  return std::make_unique<TimerWake>(timer);
}

std::unique_ptr<Scheduler::Wake> WallClockScheduler::every(double seconds, std::function<void()> action) {
  auto* timer = new QTimer();
  timer->setTimerType(Qt::PreciseTimer);
  double milliseconds = std::isfinite(seconds) ? std::clamp(seconds * 1000, 1.0, 86400000.0) : 86400000.0;
  timer->setInterval(static_cast<int>(milliseconds));
  QObject::connect(timer, &QTimer::timeout, timer, [action = std::move(action)] { action(); });
  timer->start();
  return std::make_unique<TimerWake>(timer);
}

}  // namespace pondrel
