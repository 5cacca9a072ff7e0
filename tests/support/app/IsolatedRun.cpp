/*
 * Starts tests of this same test program in child processes, each narrowed to one test with
 * --gtest_filter, and returns their exit code and combined output. All of them go through
 * runChild, which copies the present environment, adds the caller's variables and then
 * PONDREL_ISOLATED. The namespace runners first find unshare and try it on a bare `true`, so a
 * machine that cannot make the namespace gives a reason instead of a failed child.
 * runOnThreeScreens writes a screen layout into a temporary folder and points Qt's offscreen
 * platform at it.
 */
#include "support/app/IsolatedRun.h"

#include "support/app/ProgramRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

namespace pondrel::testing {

namespace {

IsolatedRun runChild(const QString& program, const QStringList& arguments, const QMap<QString, QString>& environment) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (auto it = environment.begin(); it != environment.end(); ++it)
    env.insert(it.key(), it.value());
  // Inserted after the caller's variables, so no caller can leave it out;
  // PONDREL_REQUIRE_ISOLATED() in the child looks for it.
  env.insert(QStringLiteral("PONDREL_ISOLATED"), QStringLiteral("1"));
  ProgramRun run = runProgram(program, arguments, env, {}, 60'000);
  // Standard output comes before errors in the one string; the exit code is the run's status.
  return {run.status, run.output + run.errors};
}

}  // namespace

IsolatedRun runIsolated(const QString& testName, const QMap<QString, QString>& environment) {
  // The child is this very test binary, so only the filter keeps it from running every test again.
  return runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName}, environment);
}

std::optional<IsolatedRun> runWithoutNetwork(const QString& testName, QString& reason) {
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty()) {
    reason = QStringLiteral("unshare is not installed");
    return std::nullopt;
  }
  // A namespace that cannot be made shows here as a nonzero exit of `true`, before any test is
  // started.
  IsolatedRun probe = runChild(unshare, {QStringLiteral("-n"), QStringLiteral("true")}, {});
  if (probe.exitCode != 0) {
    // The probe's own output is appended, so the reason says why unshare refused.
    reason = QStringLiteral("no network namespace can be made here (run as root): ") + probe.output.trimmed();
    return std::nullopt;
  }
  // `--` ends unshare's options, so the gtest filter reaches the test binary and not unshare.
  return runChild(unshare,
                  {QStringLiteral("-n"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                   QStringLiteral("--gtest_filter=") + testName},
                  {});
}

std::optional<IsolatedRun> runWithPrivateMounts(const QString& testName, bool userNamespace, QString& reason) {
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty()) {
    reason = QStringLiteral("unshare is not installed");
    return std::nullopt;
  }
  // Plain --mount is tried first; the user-namespace form is tried only when the caller allows it.
  std::vector<QStringList> ways{{QStringLiteral("--mount")}};
  if (userNamespace)
    ways.push_back({QStringLiteral("--map-root-user"), QStringLiteral("--mount")});
  // `way` is a copy, so the propagation flags added next do not pile up in `ways`.
  for (QStringList way : ways) {
    // Private propagation keeps mounts made in the child out of the parent's mount table.
    way << QStringLiteral("--propagation") << QStringLiteral("private");
    if (runChild(unshare, way + QStringList{QStringLiteral("true")}, {}).exitCode != 0)
      continue;
    // The child is started only with a way whose probe succeeded, and PONDREL_PRIVATE_MOUNTS tells
    // it that it may mount.
    return runChild(unshare,
                    way + QStringList{QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                                      QStringLiteral("--gtest_filter=") + testName},
                    {{QStringLiteral("PONDREL_PRIVATE_MOUNTS"), QStringLiteral("1")}});
  }
  reason = QStringLiteral("no mount namespace can be made here (run as root)");
  return std::nullopt;
}

IsolatedRun runOnThreeScreens(const QString& testName) {
  // The folder and the layout file go away when this returns, which is only after the child has
  // ended.
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("screens.json")));
  // The default IsolatedRun, with exit code -1, reports that the layout could not be written.
  if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
    return {};
  file.write(R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "middle", "x": 1920, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "right", "x": 4480, "y": 200, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]})");
  // Closed before the child starts, so the whole layout is on disk when Qt reads it.
  file.close();
  return runIsolated(testName, {{QStringLiteral("QT_QPA_PLATFORM"), "offscreen:configfile=" + file.fileName()}});
}

}  // namespace pondrel::testing
