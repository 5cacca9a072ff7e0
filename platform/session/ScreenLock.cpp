/*
 * Decides whether the session is locked by asking logind on the system bus first and the desktop's
 * screensaver on the session bus second, and takes the first boolean answer. A bus that is not
 * connected, errs, times out or replies with anything but a boolean is skipped. With no answer at
 * all, the screen counts as unlocked.
 */
#include "platform/session/ScreenLock.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

namespace pondrel {

namespace {

std::optional<bool> booleanReply(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return std::nullopt;
  QVariant value = reply.arguments().constFirst();
  // A Properties.Get reply wraps the value in a variant, which is unwrapped here; a plain boolean
  // such as GetActive's passes through unchanged.
  if (value.canConvert<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  if (value.typeId() != QMetaType::Bool)
    return std::nullopt;
  return value.toBool();
}

}  // namespace

ScreenLock::ScreenLock(QDBusConnection systemBus, QDBusConnection sessionBus, int timeoutMilliseconds)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)), timeoutMilliseconds_(timeoutMilliseconds) {}

ScreenLock ScreenLock::forCurrentSession() {
  return ScreenLock(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
}

bool ScreenLock::isLocked() const {
  if (systemBus_.isConnected()) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("LockedHint");
    // Blocks for up to timeoutMilliseconds_ on each bus, so the whole check can take twice that.
    if (auto locked = booleanReply(systemBus_.call(get, QDBus::Block, timeoutMilliseconds_)))
      return *locked;
  }
  if (sessionBus_.isConnected()) {
    QDBusMessage active = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetActive"));
    if (auto locked = booleanReply(sessionBus_.call(active, QDBus::Block, timeoutMilliseconds_)))
      return *locked;
  }
  return false;
}

}  // namespace pondrel
