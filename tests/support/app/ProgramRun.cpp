/*
 * Runs a built program as a child process within a time limit and gathers its status and UTF-8
 * output. It also builds the display-free environment such runs use.
 */
#include "support/app/ProgramRun.h"

#include <QProcess>

namespace pondrel::testing {

QProcessEnvironment environmentWithoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    environment.remove(QString::fromLatin1(name));
  return environment;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                      const QString& folder, int limitMs) {
  QProcess process;
  process.setProcessEnvironment(environment);
  if (!folder.isEmpty())
    process.setWorkingDirectory(folder);
  process.start(program, arguments);
  if (!process.waitForFinished(limitMs)) {
    // A hang is killed and then reaped, so no child outlives the run. The default result then has
    // status -1.
    process.kill();
    process.waitForFinished();
    return {};
  }
  // A crash gives -1 whatever exitCode holds.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace pondrel::testing
