#include "platform/system/ClockJumpWatcher.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pondrel {

ClockJumpWatcher::ClockJumpWatcher(QObject* parent) : QObject(parent) {}

ClockJumpWatcher::~ClockJumpWatcher() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool ClockJumpWatcher::start() {
  if (fd_ >= 0)
    return true;
  fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0)
    return false;
  if (!arm()) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &ClockJumpWatcher::readTimer);
  return true;
}

bool ClockJumpWatcher::arm() {
  // The expiry only has to lie beyond any clock a machine will show; the timer exists to
  // be cancelled.
  itimerspec setting{};
  setting.it_value.tv_sec = static_cast<time_t>(4102444800);  // 2100-01-01
  return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &setting, nullptr) == 0;
}

void ClockJumpWatcher::readTimer() {
  std::uint64_t expirations = 0;
  ssize_t length = ::read(fd_, &expirations, sizeof expirations);
  bool cancelled = length < 0 && errno == ECANCELED;
  // Cancellation leaves the timer disarmed; arm it again before anyone hears of the change,
  // so a second jump while they react is not missed.
  arm();
  if (cancelled || length == sizeof expirations)
    emit clockChanged();
}

}  // namespace pondrel
