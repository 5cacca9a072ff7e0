#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The keyring of the private desktop session (scripts/test-session), for tests that start with
// one that prompts or is missing and then go on as a user whose keyring works.
namespace pondrel::testing {

/// Makes the session's keyring work as a user would: unlocks (or first starts) gnome-keyring
/// with a password, replacing one that waits for its prompt. From then on the session counts
/// as having an unlocked keyring, for the tests that follow too. False when that failed.
inline bool makeTheKeyringWork() {
  QProcess daemon;
  daemon.start(QStringLiteral("gnome-keyring-daemon"),
               {QStringLiteral("--replace"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
  if (!daemon.waitForStarted())
    return false;
  daemon.write("pondrel-test");
  daemon.closeWriteChannel();
  if (!daemon.waitForFinished(20'000))
    return false;
  qputenv("PONDREL_SESSION_KEYRING", "unlocked");
  return true;
}

}  // namespace pondrel::testing
