#pragma once

#include "app/calendar/CalendarProviding.h"
#include "app/calendar/LocalCalendarStore.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

namespace pondrel {

/// The calendars of this computer: the event calendars of the local calendar folders
/// (every folder but those holding only to-do items), with the meetings of their files.
/// Access is there while the calendar folder exists and can be read; nothing asks the user.
/// The first request after access appears starts a load in the background and answers
/// from what is there (nothing at first); every load whose result differs calls
/// `onChange`. A result older than 600 seconds is refreshed on the next request, in case
/// a change notice was missed (a full inotify queue, a file system without notices), and so
/// is one read in another time zone than the present one.
class LocalCalendarProvider : public QObject, public CalendarProviding {
  Q_OBJECT

public:
  static constexpr double kStaleAfterSeconds = 600;

  LocalCalendarProvider(std::shared_ptr<LocalCalendarStore> store, LocalCalendarStore::Clock now,
                        QObject* parent = nullptr);

  bool hasAccess() const override;
  /// Creates nothing: answers whether the folder is there, and starts the first load.
  QCoro::Task<bool> requestAccess() override;
  /// By source title, then title, in code-point order.
  std::vector<CalendarInfo> calendars() override;
  /// The meetings touching [from, to), ordered by start; equal starts keep calendar, file
  /// and file order.
  std::vector<MeetingEvent> events(Date from, Date to) override;

private:
  void loadIfDue();
  void storeLoaded();

  std::shared_ptr<LocalCalendarStore> store_;
  LocalCalendarStore::Clock now_;
  std::uint64_t seenRevision_ = 0;
};

}  // namespace pondrel
