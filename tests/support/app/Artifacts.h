#pragma once

#include <QDir>
#include <QString>

namespace pondrel::testing {

/// Where a screenshot is kept for people and the CI run to look at: the folder CTest names,
/// else test-artifacts/ in the working folder.
inline QString artifactPath(const QString& name) {
  QString named = qEnvironmentVariable("PONDREL_TEST_ARTIFACTS");
  QDir folder(named.isEmpty() ? QDir::current().filePath(QStringLiteral("test-artifacts")) : named);
  folder.mkpath(QStringLiteral("."));
  return folder.filePath(name);
}

}  // namespace pondrel::testing
