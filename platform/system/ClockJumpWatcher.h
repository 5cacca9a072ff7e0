#pragma once

#include <QObject>

class QSocketNotifier;

namespace pondrel {

/// Tells when the wall clock was set (by the user, NTP stepping it, or a resume that
/// corrects it): a CLOCK_REALTIME timerfd armed far ahead with cancel-on-set, which the
/// kernel cancels whenever the clock is set discontinuously. Gradual NTP adjustments are
/// not reported. Main thread only.
class ClockJumpWatcher : public QObject {
  Q_OBJECT

public:
  explicit ClockJumpWatcher(QObject* parent = nullptr);
  ~ClockJumpWatcher() override;

  /// False (and nothing is reported) when the kernel offers no such timer.
  bool start();
  bool isWatching() const { return fd_ >= 0; }

signals:
  void clockChanged();

private:
  bool arm();
  void readTimer();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pondrel
