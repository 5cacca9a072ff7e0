#pragma once

#include <QDBusConnection>

namespace pondrel {

/// Whether this login session's screen is locked: logind's LockedHint of the caller's own
/// session ("auto" on the system bus), else the desktop's org.freedesktop.ScreenSaver
/// GetActive on the session bus, else not locked. Each question is a blocking call of up to
/// the time limit per bus, so it is asked on a worker thread, never on the main thread.
class ScreenLock {
public:
  /// The system and session buses in production; tests pass private ones.
  ScreenLock(QDBusConnection systemBus, QDBusConnection sessionBus, int timeoutMilliseconds = 500);

  static ScreenLock forCurrentSession();

  bool isLocked() const;

private:
  QDBusConnection systemBus_;
  QDBusConnection sessionBus_;
  int timeoutMilliseconds_;
};

}  // namespace pondrel
