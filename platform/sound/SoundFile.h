#pragma once

#include <string>

/// What the sound system can decode, told from a file's first bytes.
namespace pondrel::SoundFile {

/// Whether the path names a regular, readable WAV or Ogg Vorbis file: the formats libcanberra
/// decodes. Anything else (a missing file, a folder, an MP3, a truncated header) is not.
bool isPlayable(const std::string& path);

}  // namespace pondrel::SoundFile
