#include "app/calendar/UnsavedSubscriptionStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileReader.h"
#include "platform/system/SystemLog.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <system_error>

namespace pondrel::UnsavedSubscriptionStore {

namespace {

/// Names tried for a file set aside before one is given up.
constexpr int kAsideNames = 9;

/// Moves a file that did not read whole out of the way of the next save, never over an
/// earlier one set aside.
void setAside(const std::filesystem::path& file) {
  for (int attempt = 1; attempt <= kAsideNames; ++attempt) {
    std::filesystem::path aside = file;
    aside += attempt == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(attempt);
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      SystemLog::write("Calendar links not yet in the keyring did not all read; the file is kept as " + aside.string());
      return;
    }
    if (errno != EEXIST)
      break;
  }
  SystemLog::write("Calendar links not yet in the keyring did not all read, and " + file.string() +
                   " could not be set aside: " + std::generic_category().message(errno));
}

/// The changes in `text`; false when some of it did not read.
bool parse(std::string_view text, Changes& changes) {
  std::optional<Json> value = json::parse(text);
  if (!value || !value->is_object())
    return false;
  bool whole = true;
  const Json* added = json::find(*value, "added");
  if (added && added->is_array()) {
    for (const Json& element : *added) {
      ICSSubscription subscription;
      if (fromJson(element, subscription))
        changes.added.push_back(std::move(subscription));
      else
        whole = false;
    }
  } else if (added) {
    whole = false;
  }
  const Json* removed = json::find(*value, "removed");
  if (removed && removed->is_array()) {
    for (const Json& element : *removed) {
      if (element.is_string())
        changes.removed.insert(element.get<std::string>());
      else
        whole = false;
    }
  } else if (removed) {
    whole = false;
  }
  return whole;
}

}  // namespace

Changes load(const std::filesystem::path& file) {
  Changes changes;
  FileReader::Result read = FileReader::read(file, kMaxBytes);
  if (read.status == FileReader::Result::Status::missing)
    return changes;
  if (!read.ok() || !parse(read.bytes, changes))
    setAside(file);
  return changes;
}

SaveOutcome save(const std::filesystem::path& file, const Changes& changes) {
  if (changes.empty()) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error)
      return SaveError{file, error.message()};
    return Done{};
  }
  Json added = Json::array();
  for (const ICSSubscription& subscription : changes.added)
    added.push_back(toJson(subscription));
  Json value{{"added", std::move(added)}, {"removed", changes.removed}};
  // A title that is not UTF-8 keeps its link, with replacement characters in the title.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (SaveOutcome folder = DataFolder::makeFolderFor(file); !folder)
    return folder;
  return AtomicFile::write(file, text);
}

}  // namespace pondrel::UnsavedSubscriptionStore
