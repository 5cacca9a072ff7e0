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
    // A holder killed a moment ago still owns the name until the bus notices, and then does
    // not answer: its name and its lock go with it, so this start looks again.
    bool silentHolder = false;
    if (SingleInstance::isRunningOn(bus)) {
      if (SingleInstance::handOver(bus, links))
        return Verdict::handedOver;
      silentHolder = true;
    } else {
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
    }
    if (silentHolder && waited.hasExpired(kSilentHolderWait.count()))
      return Verdict::notAnswered;
    if (!bus.isConnected() || waited.hasExpired(holderWait.count()))
      return Verdict::alreadyRunning;
    QThread::msleep(100);
  }
}

}  // namespace pondrel::StartGate
