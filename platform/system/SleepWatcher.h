#pragma once

#include <QDBusConnection>
#include <QObject>

namespace pondrel {

/// Tells when the machine has woken from suspend or hibernation: logind's
/// `PrepareForSleep(false)` signal on the system bus. Without a system bus (a container, a
/// minimal session) it reports nothing and the application relies on its other timers.
/// Main thread only.
class SleepWatcher : public QObject {
  Q_OBJECT

public:
  /// Watches the system bus.
  explicit SleepWatcher(QObject* parent = nullptr);
  /// Watches the given bus (tests use a private one).
  explicit SleepWatcher(QDBusConnection bus, QObject* parent = nullptr);

  /// False when the bus is not connected or the subscription failed.
  bool start();
  bool isWatching() const { return watching_; }

signals:
  void woke();

private slots:
  void prepareForSleep(bool goingToSleep);

private:
  QDBusConnection bus_;
  bool watching_ = false;
};

}  // namespace pondrel
