#include "app/calendar/LocalCalendarLoader.h"

#include "core/base/Text.h"
#include "platform/files/FileReader.h"
#include "platform/files/OpenFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <unordered_map>
#include <vector>

namespace pondrel::LocalCalendarLoader {

namespace {

/// Repeating events aside, a file's meetings are the same for every window, so they are
/// read once for all of time.
constexpr Date kAllTimeFrom{-3e11};
constexpr Date kAllTimeTo{3e11};

/// The names in a folder that do not begin with ".", sorted.
std::vector<std::string> entryNames(const OpenFolder& folder) {
  std::vector<std::string> names = folder.names().value_or(std::vector<std::string>());
  std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
  std::sort(names.begin(), names.end());
  return names;
}

/// The sub-folders (links to folders included) whose names can serve in ids.
std::vector<std::string> folderNames(const OpenFolder& folder) {
  std::vector<std::string> names;
  for (std::string& name : entryNames(folder)) {
    struct stat info {};
    if (::fstatat(folder.fd(), name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode) && text::isValidUtf8(name))
      names.push_back(std::move(name));
  }
  return names;
}

bool endsWithIcs(const std::string& name) {
  if (name.size() <= 4)
    return false;
  std::string_view ending = std::string_view(name).substr(name.size() - 4);
  return text::containsAsciiCaseless(ending, ".ics");
}

/// The regular file `name` of `folder` as it is now, not following a link; none for anything
/// else.
std::optional<FileStamp> regularFileStamp(const OpenFolder& folder, const char* name) {
  struct stat info {};
  if (::fstatat(folder.fd(), name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  return FileStamp::of(info);
}

/// A metadata file's bytes: those of the last load while its stamp is unchanged, else read
/// afresh; none when missing, not a regular file or too large. Entries go from `cache` to
/// `next`, so that the cache holds only the files of the latest load.
std::optional<std::string> metadataBytes(const FileCache& cache, FileCache& next, const OpenFolder& folder,
                                         const std::filesystem::path& path, const char* name) {
  std::optional<FileStamp> stamp = regularFileStamp(folder, name);
  if (!stamp)
    return std::nullopt;
  std::string key = (path / name).string();
  auto known = cache.texts.find(key);
  if (known != cache.texts.end() && known->second.stamp == *stamp) {
    next.texts.insert_or_assign(key, known->second);
    return known->second.bytes;
  }
  FileReader::Result file = FileReader::readAt(folder.fd(), name, kMaxMetadataBytes);
  CachedText read{file.stamp, file.ok() ? std::optional(std::move(file.bytes)) : std::nullopt};
  next.texts.insert_or_assign(key, read);
  return read.bytes;
}

/// A metadata file's text, trimmed; none when missing, unreadable, blank or not UTF-8.
std::optional<std::string> metadata(std::optional<std::string> bytes) {
  if (!bytes || !text::isValidUtf8(*bytes))
    return std::nullopt;
  std::string value = text::trimmed(*bytes);
  if (value.empty())
    return std::nullopt;
  return value;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool fits(const LocalCalendarFile& file, const FileStamp& stamp, const LocalCalendarFolder& folder,
          const std::string& zoneName) {
  return file.stamp == stamp && file.calendar == folder.info && file.own == folder.own && file.zoneName == zoneName;
}

/// The file's meetings and to-do items; null when it cannot be read, with `error` set to why
/// when that is worth telling (0 for a file that went or is no longer a regular file).
std::shared_ptr<const LocalCalendarFile> readItemFile(const OpenFolder& folder, const std::string& name,
                                                      const LocalCalendarFolder& calendar, Date now,
                                                      const Calendar& zone, int& error) {
  FileReader::Result read = FileReader::readAt(folder.fd(), name, kMaxFileBytes);
  // Taken at once: the failed open or read is the last call that set it.
  const int readError = errno;
  if (!read.ok()) {
    using Status = FileReader::Result::Status;
    error = read.status == Status::tooLarge ? EFBIG : read.status == Status::failed ? readError : 0;
    return nullptr;
  }
  const std::string& text = read.bytes;
  auto file = std::make_shared<LocalCalendarFile>();
  file->stamp = read.stamp;
  file->path = calendar.path / name;
  file->calendar = calendar.info;
  file->own = calendar.own;
  file->zoneName = zone.zoneName();
  file->contentHash = std::hash<std::string_view>{}(text);
  file->hasEvents = text::containsAsciiCaseless(text, "BEGIN:VEVENT");
  file->hasTodos = text::containsAsciiCaseless(text, "BEGIN:VTODO");
  bool repeats = text::containsAsciiCaseless(text, "RRULE") || text::containsAsciiCaseless(text, "RDATE");
  file->coveredFrom = repeats ? now - kCoveredBefore : kAllTimeFrom;
  file->coveredTo = repeats ? now + kCoveredAfter : kAllTimeTo;
  if (file->hasEvents)
    file->events =
        LocalEventReader::events(text, calendar.info, calendar.own, file->coveredFrom, file->coveredTo, zone);
  if (file->hasTodos)
    file->todos = LocalTodo::readAll(text, zone);
  if (repeats && file->hasEvents)
    file->text = std::move(read.bytes);
  return file;
}

/// A file taken over from the last load whose repeating events no longer cover the days
/// around `now` gets them expanded again from its kept text.
std::shared_ptr<const LocalCalendarFile> recovered(const std::shared_ptr<const LocalCalendarFile>& file, Date now,
                                                   const Calendar& zone) {
  if (file->text.empty() ||
      (file->coveredFrom <= now - kCoveredBefore / 2 && now + kCoveredAfter / 2 <= file->coveredTo))
    return file;
  auto fresh = std::make_shared<LocalCalendarFile>(*file);
  fresh->coveredFrom = now - kCoveredBefore;
  fresh->coveredTo = now + kCoveredAfter;
  fresh->events =
      LocalEventReader::events(fresh->text, fresh->calendar, fresh->own, fresh->coveredFrom, fresh->coveredTo, zone);
  return fresh;
}

bool touches(const MeetingEvent& event, Date from, Date to) {
  return event.start < to && (event.end > from || event.start >= from);
}

/// One load of the tree: walks it in name order, taking unchanged files over from the last
/// load's cache and filling the next one.
class TreeLoad {
public:
  TreeLoad(FileCache& cache, Date now, const Calendar& zone)
      : cache_(cache), items_(cache.files), now_(now), zone_(zone), zoneName_(zone.zoneName()) {
    snapshot_.zone = zone;
    next_.files.reserve(items_.size());
  }

  LocalCalendarSnapshot run(const std::filesystem::path& root) {
    OpenFolder rootFolder(root);
    const int openError = errno;
    snapshot_.hasRoot = static_cast<bool>(rootFolder);
    // A root that is not there only means no calendars were put there yet.
    if (!snapshot_.hasRoot && openError != ENOENT)
      unreadable(root, true, openError);
    if (snapshot_.hasRoot) {
      for (const std::string& sourceName : folderNames(rootFolder))
        readSource(rootFolder, root / sourceName, sourceName);
    }
    return finish();
  }

private:
  void readSource(const OpenFolder& root, const std::filesystem::path& sourcePath, const std::string& sourceName) {
    OpenFolder source(root, sourceName);
    if (!source) {
      unreadable(sourcePath, true, errno);
      return;
    }
    std::string sourceTitle =
        metadata(metadataBytes(cache_, next_, source, sourcePath, "displayname")).value_or(sourceName);
    LocalEventReader::OwnAddresses own;
    if (std::optional<std::string> owner = metadataBytes(cache_, next_, source, sourcePath, "owner"))
      own = LocalEventReader::ownAddresses(*owner);
    for (const std::string& calendarName : folderNames(source)) {
      if (snapshot_.calendars.size() >= kMaxCalendars)
        break;
      readCalendar(source, sourceName, sourcePath, calendarName, sourceTitle, own);
    }
  }

  void readCalendar(const OpenFolder& source, const std::string& sourceName, const std::filesystem::path& sourcePath,
                    const std::string& calendarName, const std::string& sourceTitle,
                    const LocalEventReader::OwnAddresses& own) {
    OpenFolder folder(source, calendarName);
    if (!folder) {
      unreadable(sourcePath / calendarName, true, errno);
      return;
    }
    LocalCalendarFolder& calendar = snapshot_.calendars.emplace_back();
    calendar.info.id = sourceName + "/" + calendarName;
    calendar.path = sourcePath / calendarName;
    calendar.info.title =
        metadata(metadataBytes(cache_, next_, folder, calendar.path, "displayname")).value_or(calendarName);
    calendar.info.sourceTitle = sourceTitle;
    if (std::optional<std::string> color = metadata(metadataBytes(cache_, next_, folder, calendar.path, "color")))
      calendar.info.colorHex = colorHex(*color);
    calendar.own = own;
    const std::string folderPath = calendar.path.string() + "/";
    std::vector<std::string> names = entryNames(folder);
    calendar.files.reserve(names.size());
    for (const std::string& name : names) {
      if (files_ >= kMaxFiles)
        break;
      if (endsWithIcs(name))
        readItem(folder, calendar, folderPath, name);
    }
  }

  void readItem(const OpenFolder& folder, LocalCalendarFolder& calendar, const std::string& folderPath,
                const std::string& name) {
    std::optional<FileStamp> stamp = regularFileStamp(folder, name.c_str());
    if (!stamp)
      return;
    // One key buffer serves every look-up; an unchanged file's entry moves from the old
    // cache to the new one as it is, so a reload with nothing changed copies no key.
    key_.assign(folderPath).append(name);
    CachedFile* old = previous(key_);
    std::shared_ptr<const LocalCalendarFile> file;
    if (old && fits(*old->file, *stamp, calendar, zoneName_)) {
      file = recovered(old->file, now_, zone_);
      ++snapshot_.reusedFiles;
    } else {
      int error = 0;
      file = readItemFile(folder, name, calendar, now_, zone_, error);
      if (!file) {
        if (error != 0)
          unreadable(calendar.path / name, false, error);
        if (old) {
          old->file.reset();
          ++droppedFiles_;
        }
        return;
      }
      ++snapshot_.parsedFiles;
    }
    ++files_;
    calendar.hasEvents = calendar.hasEvents || file->hasEvents;
    calendar.hasTodos = calendar.hasTodos || file->hasTodos;
    calendar.files.push_back(file);
    if (old) {
      old->file.reset();
      next_.files.push_back(CachedFile{std::move(old->path), std::move(file)});
    } else {
      next_.files.push_back(CachedFile{key_, std::move(file)});
    }
  }

  void unreadable(const std::filesystem::path& path, bool isFolder, int error) {
    if (snapshot_.unreadable.size() < LocalCalendarSnapshot::kMaxUnreadable)
      snapshot_.unreadable.push_back(UnreadableCalendarEntry{path, isFolder, error});
    ++snapshot_.unreadableCount;
  }

  // Where the walk along the old cache stands; the index by path is made only when a file
  // is not where the walk expects it.
  CachedFile* previous(const std::string& path) {
    if (cursor_ < items_.size() && items_[cursor_].file && items_[cursor_].path == path)
      return &items_[cursor_++];
    if (index_.empty()) {
      index_.reserve(items_.size());
      for (std::size_t i = 0; i < items_.size(); ++i)
        index_.emplace(items_[i].path, i);
    }
    auto found = index_.find(path);
    if (found == index_.end() || !items_[found->second].file)
      return nullptr;
    cursor_ = found->second + 1;
    return &items_[found->second];
  }

  LocalCalendarSnapshot finish() {
    // What is left of the old cache was not met again.
    snapshot_.droppedFiles =
        droppedFiles_ + static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(),
                                                               [](const CachedFile& entry) { return entry.file; }));
    cache_ = std::move(next_);
    return std::move(snapshot_);
  }

  FileCache& cache_;
  std::vector<CachedFile>& items_;
  const Date now_;
  const Calendar& zone_;
  const std::string zoneName_;
  LocalCalendarSnapshot snapshot_;
  FileCache next_;
  std::string key_;
  std::size_t cursor_ = 0;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t files_ = 0;
  std::size_t droppedFiles_ = 0;
};

}  // namespace

std::optional<std::string> colorHex(std::string_view text) {
  std::string value = text::trimmed(text);
  std::string_view digits = value;
  if (digits.starts_with('#'))
    digits.remove_prefix(1);
  if ((digits.size() != 6 && digits.size() != 8) || !std::all_of(digits.begin(), digits.end(), isHex))
    return std::nullopt;
  std::string hex = "#";
  for (char c : digits.substr(0, 6))
    hex.push_back(c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
  return hex;
}

LocalCalendarSnapshot load(const std::filesystem::path& root, FileCache& cache, Date now, const Calendar& zone) {
  return TreeLoad(cache, now, zone).run(root);
}

std::vector<MeetingEvent> events(const LocalCalendarFile& file, Date from, Date to, const Calendar& zone) {
  std::vector<MeetingEvent> found;
  if (!(from < to))
    return found;
  if (file.coveredFrom <= from && to <= file.coveredTo) {
    for (const MeetingEvent& event : file.events) {
      if (touches(event, from, to))
        found.push_back(event);
    }
    return found;
  }
  if (file.text.empty())
    return found;
  return LocalEventReader::events(file.text, file.calendar, file.own, from, to, zone);
}

}  // namespace pondrel::LocalCalendarLoader
