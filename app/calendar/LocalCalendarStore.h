#pragma once

#include "app/calendar/CalendarSources.h"
#include "app/calendar/LocalCalendarLoader.h"
#include "app/calendar/LocalCalendarSnapshot.h"
#include "platform/files/FolderTreeWatcher.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace pondrel {

/// The local calendar folders as both local sources see them: one watch of the tree, one
/// cache of read files and one load at a time, whose result both share. Loads run on a
/// thread of their own and hand their snapshot back to the main thread; a change in the
/// tree (coalesced by the watcher) starts one. Main thread only.
class LocalCalendarStore : public QObject {
  Q_OBJECT

public:
  using Clock = std::function<Date()>;
  using ZoneSource = std::function<Calendar()>;

  /// Starts watching `root` (and its parent, so the root may appear later); loads nothing
  /// until asked. `now` and `zone` are asked at the start of every load.
  LocalCalendarStore(std::filesystem::path root, Clock now, ZoneSource zone, QObject* parent = nullptr);
  ~LocalCalendarStore() override;

  /// "calendars" in the application's data folder.
  static std::filesystem::path defaultRoot();

  const std::filesystem::path& root() const { return root_; }

  /// The root exists, is a folder and may be read; asked afresh every time.
  bool hasAccess() const;
  /// The folder `root` exists but may not be read: the user refused access, where a missing
  /// folder only means nobody asked yet.
  static bool refusesAccess(const std::filesystem::path& root);

  /// Starts a load unless one is running; asked for while one runs, it runs once more
  /// after it, so that no change goes unseen.
  void load();
  bool isLoading() const { return loading_; }
  /// When the last load finished; absent before the first.
  std::optional<Date> loadedAt() const { return loadedAt_; }
  /// The result of the last load; an empty one before the first.
  const std::shared_ptr<const LocalCalendarSnapshot>& snapshot() const { return snapshot_; }
  /// Whether the last load read its files in the zone that holds now, on which times written
  /// without a zone depend; true before the first load.
  bool inCurrentZone() const;
  /// The folders and .ics files of the last load that could not be read; the root alone
  /// while it cannot be read.
  UnreadableCalendars unreadable() const;
  /// Grows with every load whose result differs from the one before it.
  std::uint64_t revision() const { return revision_; }

  /// Marks one to-do item of a loaded file as done by rewriting the file atomically; false
  /// (and nothing written) when the file is no longer what was loaded, the item cannot be
  /// completed this way, or the write fails.
  bool complete(const LocalCalendarFile& file, const LocalTodo& todo);

signals:
  /// A load finished; `snapshot()` holds its result.
  void loaded();

private:
  void finishLoad(std::shared_ptr<LocalCalendarLoader::FileCache> cache,
                  std::shared_ptr<const LocalCalendarSnapshot> snapshot);

  std::filesystem::path root_;
  Clock now_;
  ZoneSource zone_;
  FolderTreeWatcher watcher_;
  std::shared_ptr<LocalCalendarLoader::FileCache> cache_;
  std::shared_ptr<const LocalCalendarSnapshot> snapshot_;
  std::optional<Date> loadedAt_;
  std::uint64_t revision_ = 0;
  bool loading_ = false;
  bool loadAgain_ = false;
  /// Declared last, so that it is destroyed first: its destruction waits for a running load.
  QThreadPool pool_;
};

}  // namespace pondrel
