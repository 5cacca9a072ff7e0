/*
 * Subscribes to logind's PrepareForSleep signal on the given bus once `start` succeeds, and turns
 * its false form, which is sent after resume, into `woke`.
 */
#include "platform/system/SleepWatcher.h"

namespace pondrel {

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSignal = QStringLiteral("PrepareForSleep");
}  // namespace

SleepWatcher::SleepWatcher(QObject* parent) : SleepWatcher(QDBusConnection::systemBus(), parent) {}

SleepWatcher::SleepWatcher(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

bool SleepWatcher::start() {
  // A second start does not subscribe again, so each resume still emits `woke` only once.
  if (watching_)
    return true;
  if (!bus_.isConnected())
    return false;
  watching_ = bus_.connect(kService, kPath, kInterface, kSignal, this, SLOT(prepareForSleep(bool)));
  return watching_;
}

void SleepWatcher::prepareForSleep(bool goingToSleep) {
  // True is sent before suspending and is ignored.
  if (!goingToSleep)
    emit woke();
}

}  // namespace pondrel
