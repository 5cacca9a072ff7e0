#pragma once

#include <QDBusConnection>
#include <QStringList>

#include <chrono>

namespace pondrel {

class DataFolderLock;

/// Settles whether this start runs Pondrel, before any display is opened, so that a link
/// handed over from a shell without one (ssh, a cron job, a service) still arrives. A Pondrel
/// running on the session bus takes the links over; otherwise this start must hold the data
/// folder's lock, which keeps a second copy (no usable bus, or another session's bus) off
/// the inbox and the state files. Needs a QCoreApplication and no QGuiApplication.
namespace StartGate {

enum class Verdict {
  /// Run here: the lock is held, or no lock can be had at all.
  run,
  /// A running Pondrel took the links.
  handedOver,
  /// A running Pondrel holds the name, is still there, and did not answer.
  notAnswered,
  /// Another process holds the data folder and none took the links on the bus.
  alreadyRunning,
};

/// How long a start whose data folder is held waits for the holder to appear on the bus: a
/// copy that took the lock a moment ago owns the bus name shortly after.
constexpr std::chrono::milliseconds kHolderWait{10000};

/// How long a start whose hand-over found nobody answering looks again: a holder that was
/// killed loses its name as soon as the bus notices. One that is alive and silent has had the
/// hand-over's own time limit already.
constexpr std::chrono::milliseconds kSilentHolderWait{3000};

/// Looks on `bus` (which may be unconnected) and takes `lock` when nobody runs there.
Verdict settle(const QDBusConnection& bus, const QStringList& links, DataFolderLock& lock,
               std::chrono::milliseconds holderWait = kHolderWait);

/// A session-bus connection of the gate's own, closed when it goes: the default connection
/// would die with the QCoreApplication it was made under and leave the application that
/// follows a dead one. Made and gone while that QCoreApplication lives.
class SessionConnection {
public:
  SessionConnection();
  ~SessionConnection();
  SessionConnection(const SessionConnection&) = delete;
  SessionConnection& operator=(const SessionConnection&) = delete;

  const QDBusConnection& connection() const { return connection_; }

private:
  QDBusConnection connection_;
};

}  // namespace StartGate

}  // namespace pondrel
