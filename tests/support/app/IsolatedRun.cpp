#include "support/app/IsolatedRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace pondrel::testing {

IsolatedRun runIsolated(const QString& testName, const QMap<QString, QString>& environment) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (auto it = environment.begin(); it != environment.end(); ++it)
    env.insert(it.key(), it.value());
  env.insert(QStringLiteral("PONDREL_ISOLATED"), QStringLiteral("1"));

  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + testName});
  IsolatedRun run;
  if (!child.waitForFinished(60000)) {
    child.kill();
    child.waitForFinished(5000);
    run.output = QString::fromUtf8(child.readAll());
    return run;
  }
  run.output = QString::fromUtf8(child.readAll());
  run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  return run;
}

}  // namespace pondrel::testing
