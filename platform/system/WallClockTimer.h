#pragma once

#include "core/base/Date.h"

#include <QObject>

class QSocketNotifier;

namespace pondrel {

/// A one-shot timer that fires at an instant of the wall clock rather than after an
/// interval. An interval timer counts running time, so after a two-hour suspend it would
/// fire two hours late; this one is a CLOCK_REALTIME timerfd armed with an absolute time,
/// which the kernel fires as soon as the wall clock has reached the instant, also right
/// after a resume or a clock jump. Main thread only.
class WallClockTimer : public QObject {
  Q_OBJECT

public:
  explicit WallClockTimer(QObject* parent = nullptr);
  ~WallClockTimer() override;

  /// Arms the timer for `at`, replacing an earlier instant. An instant that has passed fires
  /// at the next turn of the event loop. A non-finite instant disarms the timer.
  void start(Date at);
  void stop();
  bool isActive() const { return active_; }

signals:
  void fired();

private:
  void expire();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  bool active_ = false;
};

}  // namespace pondrel
