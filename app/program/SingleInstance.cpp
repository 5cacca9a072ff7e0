/*
 * Claims the session-bus name so that one process answers as the application, and lets a later
 * start pass its links on instead of running. The constructor routes the adaptor's requests to the
 * public callbacks. claim() exports the object before asking for the name. The destructor gives
 * back only what claim() actually took, as tracked by exported_ and ownsName_.
 */
#include "app/program/SingleInstance.h"

#include "app/program/ApplicationAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace pondrel {

SingleInstance::SingleInstance(QDBusConnection bus) : bus_(std::move(bus)), adaptor_(new ApplicationAdaptor(&object_)) {
  // The callbacks are read at call time, so they may be set after claim().
  adaptor_->onActivate = [this] {
    if (onActivate)
      onActivate();
  };
  adaptor_->onOpen = [this](const QStringList& links) {
    if (onOpen)
      onOpen(links);
  };
  // Only the "quit" action reaches a callback; any other action name is ignored.
  adaptor_->onAction = [this](const QString& action) {
    if (action == QLatin1String("quit") && onQuit)
      onQuit();
  };
}

SingleInstance::~SingleInstance() {
  if (ownsName_)
    bus_.unregisterService(QString::fromLatin1(kServiceName));
  if (exported_)
    bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

SingleInstance::Claim SingleInstance::claim() {
  if (!bus_.isConnected() || !bus_.interface())
    return Claim::noBus;
  // Exporting comes first, so any process that sees the name already finds the interface at the
  // path.
  exported_ = bus_.registerObject(QString::fromLatin1(kObjectPath), &object_, QDBusConnection::ExportAdaptors);
  if (!exported_)
    return Claim::noBus;
  // With DontQueueService, a name that is already taken gives a reply other than ServiceRegistered
  // instead of waiting in line for it.
  auto reply =
      bus_.interface()->registerService(QString::fromLatin1(kServiceName), QDBusConnectionInterface::DontQueueService,
                                        QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
    ownsName_ = true;
    return Claim::owned;
  }
  // Without the name, the export is withdrawn and exported_ is cleared, so the destructor leaves
  // the path alone.
  bus_.unregisterObject(QString::fromLatin1(kObjectPath));
  exported_ = false;
  // An invalid reply means the bus itself failed, so this start runs alone instead of handing
  // over.
  if (!reply.isValid())
    return Claim::noBus;
  return Claim::runningElsewhere;
}

bool SingleInstance::handOver(const QDBusConnection& bus, const QStringList& links) {
  // For example, no links sends Activate with only the empty map, while two links send Open with
  // the list and then the map.
  bool open = !links.isEmpty();
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName),
                                                     QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                                                     open ? QStringLiteral("Open") : QStringLiteral("Activate"));
  if (open)
    call << links;
  call << QVariantMap();
  // Auto-start is off, so a missing instance gives an error reply instead of the bus launching a
  // new one.
  call.setAutoStartService(false);
  // BlockWithGui keeps events flowing while it waits up to kHandOverTimeout; a timeout or any
  // error reply gives false.
  QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, int(kHandOverTimeout.count()));
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool SingleInstance::isRunningOn(const QDBusConnection& bus) {
  if (!bus.isConnected() || !bus.interface())
    return false;
  auto reply = bus.interface()->isServiceRegistered(QString::fromLatin1(kServiceName));
  // A failed query counts as no instance running.
  return reply.isValid() && reply.value();
}

}  // namespace pondrel
