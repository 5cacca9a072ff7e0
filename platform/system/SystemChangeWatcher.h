#pragma once

#include "platform/system/SystemChanges.h"

#include <QObject>

#include <filesystem>

namespace pondrel {

class ClockJumpWatcher;
class SleepWatcher;
class TimeZoneWatcher;

/// The Linux sources of `SystemChanges`: logind's PrepareForSleep on the system bus, a
/// cancel-on-set CLOCK_REALTIME timerfd and an inotify watch of /etc/localtime.
class SystemChangeWatcher final : public QObject, public SystemChanges {
  Q_OBJECT

public:
  explicit SystemChangeWatcher(QObject* parent = nullptr);
  ~SystemChangeWatcher() override;

  void start() override;

  bool watchesSleep() const;
  bool watchesClock() const;
  bool watchesTimeZone() const;

private:
  SleepWatcher* sleep_;
  ClockJumpWatcher* clock_;
  TimeZoneWatcher* zone_;
};

}  // namespace pondrel
