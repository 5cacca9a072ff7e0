#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/ics/LocalEventReader.h"
#include "core/ics/LocalTodo.h"
#include "core/model/MeetingEvent.h"
#include "platform/files/FileStamp.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pondrel {

/// One .ics file of a calendar folder as read, shared between loads while the file, its
/// calendar and its source stay as they were. Never changed once made.
struct LocalCalendarFile {
  std::filesystem::path path;
  FileStamp stamp;
  /// The calendar and the user's addresses the meetings were made with.
  CalendarInfo calendar;
  LocalEventReader::OwnAddresses own;
  std::string zoneName;
  /// A hash of the bytes read, so that a completion can tell the file is still the same.
  std::size_t contentHash = 0;

  bool hasEvents = false;
  bool hasTodos = false;
  /// The meetings of [coveredFrom, coveredTo); a file without repeating events covers all
  /// time.
  std::vector<MeetingEvent> events;
  Date coveredFrom;
  Date coveredTo;
  /// The text of a file with repeating events, kept to expand them for another window
  /// without reading the file again; empty otherwise.
  std::string text;
  std::vector<LocalTodo> todos;
};

/// One calendar folder, "SOURCE/CALENDAR" below the root.
struct LocalCalendarFolder {
  /// `id` is the relative path "SOURCE/CALENDAR"; `title` its "displayname" file or folder
  /// name; `sourceTitle` the same of the source folder; `colorHex` from its "color" file.
  CalendarInfo info;
  std::filesystem::path path;
  /// The addresses of the source folder's "owner" file.
  LocalEventReader::OwnAddresses own;
  /// Whether any file holds events, or to-do items.
  bool hasEvents = false;
  bool hasTodos = false;
  /// By file name.
  std::vector<std::shared_ptr<const LocalCalendarFile>> files;

  /// A folder of to-do items only is a reminder list; every other one (an empty one too)
  /// is an event calendar.
  bool isEventCalendar() const { return hasEvents || !hasTodos; }
};

/// A folder or .ics file of the calendar tree that is there but could not be read, so its
/// meetings are missing.
struct UnreadableCalendarEntry {
  std::filesystem::path path;
  bool isFolder = false;
  /// Why, as an errno value; 0 when not known.
  int error = 0;

  bool operator==(const UnreadableCalendarEntry&) const = default;
};

/// The calendar folders under the root as one load found them.
struct LocalCalendarSnapshot {
  /// Unreadable entries kept by a load; more are only counted.
  static constexpr std::size_t kMaxUnreadable = 20;

  bool hasRoot = false;
  /// By id.
  std::vector<LocalCalendarFolder> calendars;
  /// What could not be read (the root included when it is there but cannot be opened), in the
  /// order met, at most `kMaxUnreadable`; `unreadableCount` counts them all.
  std::vector<UnreadableCalendarEntry> unreadable;
  std::size_t unreadableCount = 0;
  Calendar zone = Calendar::utc();
  /// Files read and parsed by this load, and files taken over from the one before.
  std::size_t parsedFiles = 0;
  std::size_t reusedFiles = 0;
  /// Files the load before had that this one no longer has.
  std::size_t droppedFiles = 0;
};

}  // namespace pondrel
