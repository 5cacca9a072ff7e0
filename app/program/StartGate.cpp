#include "app/program/StartGate.h"

#include "app/program/SingleInstance.h"
#include "platform/files/DataFolderLock.h"
#include "platform/system/SystemLog.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QThread>

namespace pondrel::StartGate {

namespace {

const QString kConnectionName = QStringLiteral("pondrel-start-gate");

}  // namespace

SessionConnection::SessionConnection()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName)) {}

SessionConnection::~SessionConnection() { QDBusConnection::disconnectFromBus(kConnectionName); }

Verdict settle(const QDBusConnection& bus, const QStringList& links, DataFolderLock& lock,
               std::chrono::milliseconds holderWait) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (SingleInstance::isRunningOn(bus))
      return SingleInstance::handOver(bus, links) ? Verdict::handedOver : Verdict::notAnswered;
    switch (lock.take()) {
    case DataFolderLock::State::held:
      return Verdict::run;
    case DataFolderLock::State::unavailable:
      // Meetings must alert whatever the disk does; only a second copy is not kept out.
      SystemLog::write("Pondrel could not lock its data folder (" + lock.problem() +
                       "); a second Pondrel on this folder is not kept out.");
      return Verdict::run;
    case DataFolderLock::State::heldElsewhere:
      break;
    }
    if (!bus.isConnected() || waited.hasExpired(holderWait.count()))
      return Verdict::alreadyRunning;
    QThread::msleep(100);
  }
}

}  // namespace pondrel::StartGate
