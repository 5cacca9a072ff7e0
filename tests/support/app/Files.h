#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Small file helpers for application tests.
namespace pondrel::testing {

inline bool writeFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

inline QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The first bytes of a PCM WAV file: enough for a format check, not for playing.
inline QByteArray waveHeader() { return QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16); }

}  // namespace pondrel::testing
