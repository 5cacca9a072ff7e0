#pragma once

#include "app/calendar/CalendarProviding.h"
#include "app/calendar/LocalCalendarStore.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pondrel {

/// The user's open to-do items that are due at a time of day, from the local calendar
/// folders, as short events (15 minutes from the due time) that alert like meetings; only
/// while the reminders setting is on and the calendar folder can be read. A folder that
/// holds to-do items is a reminder list. The items come from the loads of the shared
/// store: those due from one day before a load to three days after it are kept until the
/// next load; a request finding them older than 600 seconds, or read in another time zone,
/// starts one. An item can be marked done, which rewrites its file.
class RemindersProvider : public QObject, public CalendarProviding {
  Q_OBJECT

public:
  static constexpr double kDueBeforeSeconds = 86400;
  static constexpr double kDueAfterSeconds = 259200;
  static constexpr double kLengthSeconds = 900;
  static constexpr double kStaleAfterSeconds = 600;

  RemindersProvider(std::shared_ptr<LocalCalendarStore> store, std::function<bool()> isEnabled,
                    LocalCalendarStore::Clock now, QObject* parent = nullptr);

  /// To be called after every change of the settings.
  void settingChanged();
  /// Marks the reminder with this event id done; true when its file was rewritten. The id
  /// is resolved only through the items of the last load, never as a path.
  bool complete(const std::string& eventID);

  bool hasAccess() const override;
  QCoro::Task<bool> requestAccess() override;
  std::vector<CalendarInfo> calendars() override;
  std::vector<MeetingEvent> events(Date from, Date to) override;

private:
  /// Where an item of the last load lies; no file when two items share the identifier.
  struct Item {
    std::shared_ptr<const LocalCalendarFile> file;
    LocalTodo todo;
  };

  void reload();
  void storeLoaded();
  bool accessNow() const;

  std::shared_ptr<LocalCalendarStore> store_;
  std::function<bool()> isEnabled_;
  LocalCalendarStore::Clock now_;
  std::vector<MeetingEvent> cache_;
  std::vector<CalendarInfo> lists_;
  std::map<std::string, Item> items_;
  std::optional<Date> loadedAt_;
  bool loading_ = false;
};

}  // namespace pondrel
