#pragma once

#include "support/app/Files.h"
#include "support/app/IsolatedRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

namespace pondrel::testing {

// GLib reads the XDG folders once per process, so a test that opens links through GIO in
// such a tree runs in a process of its own (runIsolated with the tree's environment).

/// A temporary XDG tree (data home, one data folder, config home) with desktop files whose
/// Exec writes the link it was given to "records/ID".
class DesktopTree {
public:
  DesktopTree() {
    for (const char* folder : {"data/applications", "share/applications", "config", "etc", "bin", "records"})
      QDir().mkpath(root_.filePath(QString::fromUtf8(folder)));
    const QString recorder = root_.filePath("bin/record");
    writeFile(recorder,
              "#!/bin/sh\n"
              "out=\"$(dirname \"$0\")/../records\"\n"
              "printf '%s' \"$2\" > \"$out/.$1.$$\" && mv \"$out/.$1.$$\" \"$out/$1\"\n");
    QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  /// Installs a desktop file. `nameLines` are its name keys ("Name=Firefox").
  void addApp(const QString& id, const QStringList& nameLines, const QStringList& mimeTypes,
              const QString& folder = QStringLiteral("data")) {
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    for (const QString& line : nameLines)
      text += line + "\n";
    text += QStringLiteral("Exec=%1 %2 %u\n").arg(root_.filePath("bin/record"), id);
    text += QStringLiteral("MimeType=%1;\n").arg(mimeTypes.join(';'));
    writeFile(root_.filePath(folder + "/applications/" + id), text.toUtf8());
    // GIO learns which types an application opens from the folder's cache, as
    // update-desktop-database writes it when a package is installed.
    auto& cache = mimeCaches_[folder];
    for (const QString& type : mimeTypes)
      cache[type].append(id);
    QString cacheText = QStringLiteral("[MIME Cache]\n");
    for (auto it = cache.begin(); it != cache.end(); ++it)
      cacheText += it.key() + "=" + it.value().join(';') + ";\n";
    writeFile(root_.filePath(folder + "/applications/mimeinfo.cache"), cacheText.toUtf8());
  }
  void addBrowser(const QString& id) {
    addApp(id, {"Name=" + id}, {"x-scheme-handler/https", "x-scheme-handler/http"});
  }
  void setDefaultBrowser(const QString& id) {
    writeFile(root_.filePath("config/mimeapps.list"),
              QStringLiteral("[Default Applications]\nx-scheme-handler/https=%1\nx-scheme-handler/http=%1\n")
                  .arg(id)
                  .toUtf8());
  }

  QMap<QString, QString> environment() const {
    return {{"XDG_DATA_HOME", root_.filePath("data")},
            {"XDG_DATA_DIRS", root_.filePath("share")},
            {"XDG_CONFIG_HOME", root_.filePath("config")},
            {"XDG_CONFIG_DIRS", root_.filePath("etc")},
            {"XDG_CURRENT_DESKTOP", ""},
            {"GIO_USE_VFS", "local"},
            {"PONDREL_TEST_OUT", root_.filePath("out.txt")}};
  }

  /// The link the handler recorded; waits for it, since handlers start on their own.
  std::optional<QString> recorded(const QString& id) const {
    QDeadlineTimer deadline(20000);
    const QString path = root_.filePath("records/" + id);
    while (!QFile::exists(path)) {
      if (deadline.hasExpired())
        return std::nullopt;
      QThread::msleep(20);
    }
    return QString::fromUtf8(readFile(path));
  }
  QStringList recordedSoFar() const { return QDir(root_.filePath("records")).entryList(QDir::Files); }
  QString output() const { return QString::fromUtf8(readFile(root_.filePath("out.txt"))); }

private:
  QTemporaryDir root_;
  QMap<QString, QMap<QString, QStringList>> mimeCaches_;
};

/// Whether the one test of an isolated run passed.
inline bool ranAlone(const IsolatedRun& run) {
  return run.exitCode == 0 && run.output.contains(QStringLiteral("[  PASSED  ] 1 test."));
}

}  // namespace pondrel::testing
