/*
 * Runs a dbus-daemon of its own for tests. The constructor writes a session-type bus config into a
 * temporary folder, starts the daemon and reads the bus address from the first line it prints.
 * connect gives out connections under unique names, which the destructor closes. serve claims a
 * service name on a new connection and exports an object there; serveAlso exports more objects on
 * the connection that already owns a name. Exported objects move to a service thread and are kept
 * until the bus is destroyed.
 */
#include "support/app/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QFile>

#include <atomic>

namespace pondrel::testing {

namespace {

// Shared by all buses, so no two connections get the same name; Qt hands back an existing
// connection when a name is reused.
std::atomic<int> connectionCounter{0};

// The daemon listens on a socket it creates inside the given folder, so each bus gets a socket
// path of its own.
QString configText(const QString& socketDir) {
  return QStringLiteral(
             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
             "<busconfig>\n"
             "  <type>session</type>\n"
             "  <listen>unix:dir=%1</listen>\n"
             "  <auth>EXTERNAL</auth>\n"
             "  <policy context=\"default\">\n"
             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
             "    <allow eavesdrop=\"true\"/>\n"
             "    <allow own=\"*\"/>\n"
             "  </policy>\n"
             "</busconfig>\n")
      .arg(socketDir);
}

}  // namespace

PrivateBus::PrivateBus() {
  if (!dir_.isValid())
    return;
  QFile config(dir_.filePath(QStringLiteral("bus.conf")));
  if (!config.open(QIODevice::WriteOnly) || config.write(configText(dir_.path()).toUtf8()) < 0)
    return;
  config.close();
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
  if (!daemon_.waitForStarted(10000))
    return;
  // Waits for a whole line, and stops waiting when the daemon exits first.
  while (!daemon_.canReadLine() && daemon_.state() == QProcess::Running)
    daemon_.waitForReadyRead(10000);
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  // Started so the objects moved to it have an event loop to receive bus calls on.
  serviceThread_.start();
}

PrivateBus::~PrivateBus() {
  // Connections close while the objects and the daemon still exist.
  for (const QString& name : connectionNames_)
    QDBusConnection::disconnectFromBus(name);
  // The thread is stopped and joined before the objects that live on it are freed.
  serviceThread_.quit();
  serviceThread_.wait();
  objects_.clear();
  if (daemon_.state() != QProcess::NotRunning) {
    // terminate asks the daemon to quit; kill follows only when it has not ended within the wait.
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
      daemon_.kill();
      daemon_.waitForFinished(5000);
    }
  }
}

QDBusConnection PrivateBus::connect() {
  QString name = QStringLiteral("pondrel-test-bus-%1").arg(++connectionCounter);
  connectionNames_.append(name);
  return QDBusConnection::connectToBus(address_, name);
}

bool PrivateBus::serve(std::unique_ptr<QObject> object, const QString& serviceName, const QString& path) {
  QDBusConnection connection = connect();
  if (!connection.isConnected() || !connection.registerService(serviceName))
    return false;
  // Records which connection owns the name, for serveAlso and owner.
  owners_.emplace_back(serviceName, connection.name());
  return exportObject(std::move(object), connection, path);
}

bool PrivateBus::serveAlso(std::unique_ptr<QObject> object, const QString& serviceName, const QString& path) {
  for (const auto& [service, connectionName] : owners_)
    if (service == serviceName)
      return exportObject(std::move(object), QDBusConnection(connectionName), path);
  return false;
}

QDBusConnection PrivateBus::owner(const QString& serviceName) const {
  for (const auto& [service, connectionName] : owners_)
    if (service == serviceName)
      return QDBusConnection(connectionName);
  // A name that connect() never gives out, so an unknown service yields a connection that is not
  // connected.
  return QDBusConnection(QStringLiteral("pondrel-no-owner"));
}

bool PrivateBus::exportObject(std::unique_ptr<QObject> object, QDBusConnection connection, const QString& path) {
  // Moved before registering, so bus calls are delivered on the service thread.
  object->moveToThread(&serviceThread_);
  bool ok = connection.registerObject(path, object.get(),
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
  // Kept even when registration fails, so the bus frees every object it was given.
  objects_.push_back(std::move(object));
  return ok;
}

}  // namespace pondrel::testing
