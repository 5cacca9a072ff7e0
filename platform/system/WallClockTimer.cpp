#include "platform/system/WallClockTimer.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>

namespace pondrel {

namespace {

/// The kernel rejects a zero expiry (it means "disarm") and instants beyond its range;
/// instants before 1970 have passed anyway, so they become the first nanosecond of 1970.
timespec absoluteTime(Date at) {
  constexpr double kLatestUnixSeconds = 4102444800.0;  // 2100-01-01, far beyond any wake
  double unix = std::fmin(std::fmax(at.toUnix(), 0.0), kLatestUnixSeconds);
  double whole = std::floor(unix);
  timespec result{};
  result.tv_sec = static_cast<time_t>(whole);
  result.tv_nsec = static_cast<long>((unix - whole) * 1e9);
  if (result.tv_sec == 0 && result.tv_nsec == 0)
    result.tv_nsec = 1;
  return result;
}

}  // namespace

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent) {
  fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0)
    return;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &WallClockTimer::expire);
}

WallClockTimer::~WallClockTimer() {
  if (fd_ >= 0)
    ::close(fd_);
}

void WallClockTimer::start(Date at) {
  stop();
  if (fd_ < 0 || !std::isfinite(at.sinceReference))
    return;
  itimerspec setting{};
  setting.it_value = absoluteTime(at);
  if (::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &setting, nullptr) == 0)
    active_ = true;
}

void WallClockTimer::stop() {
  active_ = false;
  if (fd_ < 0)
    return;
  itimerspec setting{};
  ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &setting, nullptr);
  // A disarmed timerfd forgets an expiry that was not read yet, so nothing stale fires.
}

void WallClockTimer::expire() {
  std::uint64_t expirations = 0;
  ssize_t length = ::read(fd_, &expirations, sizeof expirations);
  if (length != sizeof expirations || !active_)
    return;
  active_ = false;
  emit fired();
}

}  // namespace pondrel
