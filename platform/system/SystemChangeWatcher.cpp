/*
 * Creates the three watchers as children and forwards each one's signal to the matching
 * `SystemChanges` callback. `start` then starts all three, and each reports through its own
 * `isWatching` whether it could.
 */
#include "platform/system/SystemChangeWatcher.h"

#include "platform/system/ClockJumpWatcher.h"
#include "platform/system/SleepWatcher.h"
#include "platform/system/TimeZoneWatcher.h"

namespace pondrel {

SystemChangeWatcher::SystemChangeWatcher(QObject* parent)
    : QObject(parent), sleep_(new SleepWatcher(this)), clock_(new ClockJumpWatcher(this)),
      zone_(new TimeZoneWatcher("/etc/localtime", this)) {
  // The callback is looked up at each signal, so it can be set or changed after construction, and
  // an unset one is skipped.
  connect(sleep_, &SleepWatcher::woke, this, [this] {
    if (onWake)
      onWake();
  });
  connect(clock_, &ClockJumpWatcher::clockChanged, this, [this] {
    if (onClockChange)
      onClockChange();
  });
  connect(zone_, &TimeZoneWatcher::timeZoneChanged, this, [this] {
    if (onTimeZoneChange)
      onTimeZoneChange();
  });
}

SystemChangeWatcher::~SystemChangeWatcher() = default;

void SystemChangeWatcher::start() {
  sleep_->start();
  clock_->start();
  zone_->start();
}

bool SystemChangeWatcher::watchesSleep() const { return sleep_->isWatching(); }
bool SystemChangeWatcher::watchesClock() const { return clock_->isWatching(); }
bool SystemChangeWatcher::watchesTimeZone() const { return zone_->isWatching(); }

}  // namespace pondrel
