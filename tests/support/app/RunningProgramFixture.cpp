/*
 * Drives the built program as a separate process for session tests. SetUp skips outside a session,
 * points the XDG config and data folders into the temporary home, then calls prepareHome, so a
 * fixture seeds preferences and data before startRunning launches the program. The bus helpers
 * reach the program through its single-instance name, the window checks ask xdotool, and TearDown
 * kills a program still running.
 */
#include "support/app/RunningProgramFixture.h"

#include "app/program/SingleInstance.h"
#include "app/state/SettingsStore.h"
#include "support/app/EventWaiting.h"
#include "support/app/ProgramRun.h"
#include "support/app/Session.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pondrel::testing {

#ifdef PONDREL_EXECUTABLE

namespace {

/// Whether `xdotool search` finds a shown window that meets `criteria`.
bool xdotoolFinds(const QStringList& criteria) {
  // xdotool exits 0 and prints window ids when it finds a match. A search that runs past 20
  // seconds counts as not found.
  QProcess search;
  search.start(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + criteria);
  if (!search.waitForFinished(20'000))
    return false;
  return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

void RunningProgramFixture::SetUp() {
  PONDREL_REQUIRE_SESSION();
  ASSERT_TRUE(home.isValid());
  environment = QProcessEnvironment::systemEnvironment();
  // This lets the program draw on the session's display even when this process's environment names
  // another platform.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  // A sanitized build reports the network and timer tasks a quit leaves suspended as leaks
  // and exits 1; the program's own tests check for leaks, these check that it quits.
  QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
  // The colon keeps options already set in force, so "halt_on_error=1" becomes
  // "halt_on_error=1:detect_leaks=0".
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
  prepareHome();
}

void RunningProgramFixture::TearDown() {
  if (running.state() == QProcess::NotRunning)
    return;
  running.kill();
  running.waitForFinished();
}

QSettingsDefaults RunningProgramFixture::defaults() const {
  return QSettingsDefaults(home.filePath(QStringLiteral("config/Pondrel/Pondrel.conf")));
}

void RunningProgramFixture::keepSettings(const AlertSettings& settings) const {
  defaults().setText(SettingsStore::settingsKey, toJson(settings).dump());
}

QString RunningProgramFixture::dataFile(const QString& name) const {
  return home.filePath(QStringLiteral("data/Pondrel/") + name);
}

bool RunningProgramFixture::placeDataFile(const QString& name, const QByteArray& contents) const {
  const QFileInfo target(dataFile(name));
  // The hidden name sits in the target's own folder, so the rename only moves the file within that
  // folder.
  QFile file(target.dir().filePath(QStringLiteral(".") + target.fileName()));
  if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
    return false;
  file.close();
  return file.rename(target.filePath());
}

void RunningProgramFixture::startRunning(const QStringList& arguments) {
  running.setProcessEnvironment(environment);
  running.start(QStringLiteral(PONDREL_EXECUTABLE), arguments);
  ASSERT_TRUE(running.waitForStarted());
  // Waits until the session bus reports this child's pid as the owner of the single-instance name.
  // On timeout, the child's error output is printed with the failure.
  ASSERT_TRUE(processEventsUntil([&] { return ownsTheBusName(); })) << running.readAllStandardError().toStdString();
}

bool RunningProgramFixture::ownsTheBusName() const {
  // The pid reply is invalid while nobody owns the name, which reads as not started yet.
  auto pid = QDBusConnection::sessionBus().interface()->servicePid(SingleInstance::kServiceName);
  return pid.isValid() && qint64(pid.value()) == running.processId();
}

int RunningProgramFixture::runSecond(const QStringList& arguments) const {
  // The second start gets the same environment, so it sees the same home and bus as the first.
  return runProgram(QStringLiteral(PONDREL_EXECUTABLE), arguments, environment).status;
}

QDBusMessage RunningProgramFixture::callProgram(const QString& interface, const QString& method,
                                                const QVariantList& arguments, int timeoutMs) {
  QDBusMessage message =
      QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath, interface, method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, timeoutMs);
}

bool RunningProgramFixture::windowShows(const QString& name) { return xdotoolFinds({QStringLiteral("--name"), name}); }

bool RunningProgramFixture::showsAWindow() const {
  return xdotoolFinds({QStringLiteral("--pid"), QString::number(running.processId())});
}

#endif

}  // namespace pondrel::testing
