#pragma once

#include "app/calendar/LocalCalendarSnapshot.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Reads the local calendar folders: ROOT/SOURCE/CALENDAR/*.ics, the layout that
/// vdirsyncer, khal and todoman share. A source folder may hold "displayname" (its title)
/// and "owner" (the user's addresses, one a line); a calendar folder "displayname" and
/// "color" ("#RRGGBB" or "#RRGGBBAA"). Hidden entries are skipped; folders may be links (a
/// user links synced collections in), item files may not. A file that is unchanged since
/// the load before (same path, identity, modification time and size, same calendar and
/// owner) is taken over without being read. Runs on any thread; touches nothing but the
/// files and the cache it is given.
namespace pondrel::LocalCalendarLoader {

/// Bounds that keep an odd tree from making the work unbounded; what lies beyond them (in
/// name order) is left out.
inline constexpr std::size_t kMaxCalendars = 1000;
inline constexpr std::size_t kMaxFiles = 200000;
inline constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxMetadataBytes = 4096;

/// Repeating events are expanded from two days before the load to sixteen days after it;
/// other windows are expanded on request from the kept text.
inline constexpr double kCoveredBefore = 2 * 86400.0;
inline constexpr double kCoveredAfter = 16 * 86400.0;

/// One file of the last load under its path.
struct CachedFile {
  std::string path;
  std::shared_ptr<const LocalCalendarFile> file;
};
/// A metadata file ("displayname", "color", "owner") as last read.
struct CachedText {
  FileStamp stamp;
  std::optional<std::string> bytes;
};
/// What the last load read. Its item files in the order it met them, which the next load
/// meets them in again unless the tree changed: a reload walks along them instead of looking
/// every file up. Its metadata files by path, read again only when their stamp changed.
struct FileCache {
  std::vector<CachedFile> files;
  std::unordered_map<std::string, CachedText> texts;
};

/// Reads the tree under `root`, taking unchanged files from `cache`, which afterwards holds
/// exactly the files of this load. A missing or unreadable root gives an empty snapshot
/// without `hasRoot`.
LocalCalendarSnapshot load(const std::filesystem::path& root, FileCache& cache, Date now, const Calendar& zone);

/// The meetings of one file for [from, to): from its covered meetings when they span the
/// window, else expanded afresh from its kept text.
std::vector<MeetingEvent> events(const LocalCalendarFile& file, Date from, Date to, const Calendar& zone);

/// A "color" file's colour as "#RRGGBB" in upper case, alpha dropped; none for anything
/// but six or eight hexadecimal digits, with or without "#", around which white space is
/// ignored.
std::optional<std::string> colorHex(std::string_view text);

}  // namespace pondrel::LocalCalendarLoader
