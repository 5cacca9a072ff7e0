#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

namespace pondrel::testing {

/// A D-Bus daemon of the test's own, with no activatable services, and a thread on which fake
/// services answer, so code under test may make blocking calls from the main thread. Every
/// connection is closed, every fake deleted and the daemon stopped when it goes.
class PrivateBus {
public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  /// False when dbus-daemon could not be started (tests then skip).
  bool isRunning() const { return !address_.isEmpty(); }
  QString address() const { return address_; }

  /// A new connection to the bus, closed with the bus.
  QDBusConnection connect();

  /// Takes `object`, moves it to the service thread and exports it on a new connection that
  /// owns `serviceName`, at `path` with its slots and properties. False on failure.
  bool serve(std::unique_ptr<QObject> object, const QString& serviceName, const QString& path);

  /// Exports one more object on the connection that owns `serviceName`.
  bool serveAlso(std::unique_ptr<QObject> object, const QString& serviceName, const QString& path);

  /// The connection that owns `serviceName`, to send that service's signals from; not
  /// connected when no fake serves it.
  QDBusConnection owner(const QString& serviceName) const;

private:
  bool exportObject(std::unique_ptr<QObject> object, QDBusConnection connection, const QString& path);

  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
  QThread serviceThread_;
  QStringList connectionNames_;
  std::vector<std::pair<QString, QString>> owners_;  // service name, connection name
  std::vector<std::unique_ptr<QObject>> objects_;
};

}  // namespace pondrel::testing
