#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

/// `relative` inside the source tree (the whole tree when empty), found from the test data
/// folder, tests/data.
inline std::filesystem::path sourcePath(const std::filesystem::path& relative = {}) {
  const std::filesystem::path root = std::filesystem::path(PONDREL_TEST_DATA).parent_path().parent_path();
  return relative.empty() ? root : root / relative;
}

/// Every byte of a file; empty when it cannot be read.
inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The first bytes of a PCM WAV file: enough for a format check, not for playing.
inline QByteArray waveHeader() { return QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16); }

}  // namespace pondrel::testing
