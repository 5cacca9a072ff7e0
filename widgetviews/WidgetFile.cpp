/*
 * Finds where the widget file lives and saves or loads a WidgetSnapshot there. url() passes the
 * data folder and the build's group name to location(), and write() and read() take that optional
 * path. With no path, write() fails and read() returns nothing. write() creates the folder before
 * writing the file atomically, and read() reads at most maxBytes before decoding.
 */
#include "widgetviews/WidgetFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileReader.h"

#include <cerrno>

#ifndef PONDREL_WIDGET_GROUP
#define PONDREL_WIDGET_GROUP "group"
#endif

namespace pondrel::WidgetFile {

std::string_view groupName() { return PONDREL_WIDGET_GROUP; }

std::optional<std::filesystem::path> location(const std::filesystem::path& dataFolder, std::string_view group) {
  if (dataFolder.empty() || group.empty())
    return std::nullopt;
  // A setting such as "../x" or "a/b" would put the file outside the data folder.
  std::filesystem::path name(group);
  if (name.has_parent_path() || name.is_absolute() || group == "." || group == "..")
    return std::nullopt;
  return dataFolder / name / fileName;
}

std::optional<std::filesystem::path> url() { return location(DataFolder::location(), groupName()); }

SaveOutcome write(const WidgetSnapshot& snapshot, const std::optional<std::filesystem::path>& file) {
  // Having no location is reported as a missing file: ENOENT with an empty path.
  if (!file)
    return SaveError::fromErrno({}, ENOENT);
  if (SaveOutcome folder = DataFolder::makeFolderFor(*file); !folder)
    return folder;
  return AtomicFile::write(*file, snapshot.encoded());
}

std::optional<WidgetSnapshot> read(const std::optional<std::filesystem::path>& file) {
  if (!file)
    return std::nullopt;
  // Any read failure, including one from the maxBytes bound, gives no snapshot.
  FileReader::Result content = FileReader::read(*file, maxBytes);
  if (!content.ok())
    return std::nullopt;
  return WidgetSnapshot::decode(content.bytes);
}

}  // namespace pondrel::WidgetFile
