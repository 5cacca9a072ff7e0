#include "platform/sound/SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cstring>

namespace pondrel::SoundFile {

namespace {

// An Ogg page header is 27 bytes and a segment table of up to 255 bytes; the first packet
// follows it.
constexpr std::size_t kHeaderBytes = 27 + 255 + 7;

bool isWave(const unsigned char* bytes, std::size_t size) {
  return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool isOggVorbis(const unsigned char* bytes, std::size_t size) {
  if (size < 27 || std::memcmp(bytes, "OggS", 4) != 0)
    return false;
  std::size_t packet = 27 + bytes[26];
  return size >= packet + 7 && std::memcmp(bytes + packet, "\x01vorbis", 7) == 0;
}

}  // namespace

bool isPlayable(const std::string& path) {
  // O_NONBLOCK keeps a FIFO from blocking the open; fstat then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat info {};
  std::array<unsigned char, kHeaderBytes> bytes{};
  std::size_t size = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    while (size < bytes.size()) {
      ssize_t count = ::read(fd, bytes.data() + size, bytes.size() - size);
      if (count <= 0)
        break;
      size += static_cast<std::size_t>(count);
    }
  }
  ::close(fd);
  return isWave(bytes.data(), size) || isOggVorbis(bytes.data(), size);
}

}  // namespace pondrel::SoundFile
