#include "app/state/StateFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileReader.h"

namespace pondrel::StateFile {

SaveOutcome save(const std::filesystem::path& file, const Json& value) {
  if (SaveOutcome folder = DataFolder::makeFolderFor(file); !folder)
    return folder;
  // Ids come from outside; a text that is not UTF-8 is written with replacement characters
  // rather than losing the whole state.
  std::string bytes = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  SaveOutcome written = AtomicFile::write(file, bytes);
  AtomicFile::restrictToOwner(file);
  return written;
}

std::optional<Json> load(const std::filesystem::path& file) {
  auto read = FileReader::read(file, maxBytes);
  if (!read.ok())
    return std::nullopt;
  return json::parse(read.bytes);
}

}  // namespace pondrel::StateFile
