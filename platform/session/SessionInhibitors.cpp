/*
 * Lists session inhibitors through blocking D-Bus calls. Each call goes through callOrNull, which
 * turns an unconnected bus, a spent timeout or an error reply into an empty message. fromLogind
 * reads who and why from one array. fromGnomeSession asks each listed object for its id and reason
 * within a shared deadline. Any unexpected signature gives an empty list.
 */
#include "platform/session/SessionInhibitors.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>

#include <algorithm>

namespace pondrel::SessionInhibitors {

namespace {

// Enough for any real session; a service answering more is not read further.
constexpr std::size_t kMaxInhibitors = 64;

QDBusMessage callOrNull(const QDBusConnection& bus, const QString& service, const QString& path,
                        const QString& interface, const QString& method, int timeoutMs) {
  // A timeout of zero or less, as remaining() gives once the shared budget is spent, skips the
  // call entirely.
  if (!bus.isConnected() || timeoutMs <= 0)
    return {};
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage ? reply : QDBusMessage();
}

std::string onlyText(const QDBusMessage& reply) {
  // An empty message from callOrNull has no signature, so it too gives empty text.
  if (reply.signature() != QLatin1String("s"))
    return {};
  return reply.arguments().value(0).toString().toStdString();
}

}  // namespace

std::vector<Inhibitor> fromLogind(const QDBusConnection& systemBus, int timeoutMs) {
  QDBusMessage reply =
      callOrNull(systemBus, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"), timeoutMs);
  // Each entry is (what, who, why, mode, uid, pid).
  if (reply.signature() != QLatin1String("a(ssssuu)"))
    return {};
  const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
  std::vector<Inhibitor> inhibitors;
  list.beginArray();
  // Stops after kMaxInhibitors entries; any later ones are not read.
  while (!list.atEnd() && inhibitors.size() < kMaxInhibitors) {
    QString what, who, why, mode;
    uint uid = 0;
    uint pid = 0;
    list.beginStructure();
    // uid, pid, what and mode are read only to step past them to the next entry.
    list >> what >> who >> why >> mode >> uid >> pid;
    list.endStructure();
    inhibitors.push_back({who.toStdString(), why.toStdString()});
  }
  list.endArray();
  return inhibitors;
}

std::vector<Inhibitor> fromGnomeSession(const QDBusConnection& sessionBus, int timeoutMs) {
  const QString service = QStringLiteral("org.gnome.SessionManager");
  QDBusMessage reply = callOrNull(sessionBus, service, QStringLiteral("/org/gnome/SessionManager"), service,
                                  QStringLiteral("GetInhibitors"), timeoutMs);
  if (reply.signature() != QLatin1String("ao"))
    return {};
  const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0));
  // One budget for all the per-inhibitor calls, so many inhibitors cannot add up to a stall.
  QDeadlineTimer deadline(2 * timeoutMs);
  const QString interface = QStringLiteral("org.gnome.SessionManager.Inhibitor");
  std::vector<Inhibitor> inhibitors;
  for (const QDBusObjectPath& path : paths) {
    if (inhibitors.size() >= kMaxInhibitors || deadline.hasExpired())
      break;
    // Each call gets the smaller of its own limit and what is left of the budget. With the 600 ms
    // budget and 420 ms used, the next call gets 180 ms.
    auto remaining = [&] { return int(std::min<qint64>(timeoutMs, deadline.remainingTime())); };
    std::string who =
        onlyText(callOrNull(sessionBus, service, path.path(), interface, QStringLiteral("GetAppId"), remaining()));
    std::string why =
        onlyText(callOrNull(sessionBus, service, path.path(), interface, QStringLiteral("GetReason"), remaining()));
    // A failed lookup still adds the entry, with empty text for the part that did not answer.
    inhibitors.push_back({std::move(who), std::move(why)});
  }
  return inhibitors;
}

}  // namespace pondrel::SessionInhibitors
