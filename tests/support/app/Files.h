#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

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

/// Keeps a folder open while it lives, as a file open inside it or a shell's working folder
/// does: the kernel then holds back the folder's own removal event until it is let go.
class HeldFolder {
public:
  HeldFolder() = default;
  ~HeldFolder() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  bool hold(const std::filesystem::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd_ >= 0;
  }
  bool hold(const QString& folder) { return hold(std::filesystem::path(folder.toStdString())); }

private:
  int fd_ = -1;
};

}  // namespace pondrel::testing
