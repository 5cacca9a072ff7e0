/*
 * Shared helpers for calendar tests. PrintTo overloads make GoogleTest print MeetingEvent and
 * CalendarInfo field by field when a comparison fails. There are builders for the fixture path, a
 * Berlin zone and UTC dates, and a recursive folder copy. StoreUnderTest builds a
 * LocalCalendarStore whose clock and zone read shared values a test can change after construction,
 * and can wait for the store's loaded signal.
 */
#pragma once

#include "app/calendar/LocalCalendarStore.h"
#include "core/base/Calendar.h"
#include "support/app/EventWaiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace pondrel {

// Declared in namespace pondrel so that GoogleTest finds it by argument-dependent lookup. Unset
// optional fields print as "-".
inline void PrintTo(const MeetingEvent& event, std::ostream* out) {
  *out << "{" << event.id << ", " << event.title << ", " << std::to_string(event.start.toUnix()) << " - "
       << std::to_string(event.end.toUnix()) << ", " << event.calendarID << " " << event.calendarName << " "
       << event.calendarColorHex.value_or("-") << ", " << toText(event.attendeeStatus) << ", others "
       << event.hasOtherPeople << ", join " << (event.joinLink ? event.joinLink->url.text() : "-") << ", leads";
  for (int lead : event.alertLeadSeconds)
    *out << " " << lead;
  *out << ", organizer " << event.organizerEmail.value_or("-") << "}";
}

inline void PrintTo(const CalendarInfo& info, std::ostream* out) {
  *out << "{" << info.id << ", " << info.title << ", " << info.sourceTitle << ", " << info.colorHex.value_or("-")
       << "}";
}

}  // namespace pondrel

namespace pondrel::testing {

/// The fixture tree of local calendar folders.
inline std::filesystem::path fixtureTree() { return std::filesystem::path(PONDREL_TEST_DATA) / "calendars" / "tree"; }

// Falls back to UTC when the zone cannot be loaded, so the tests still run, but with UTC offsets.
inline Calendar berlin() { return Calendar::inZone("Europe/Berlin").value_or(Calendar::utc()); }

inline Date utc(int year, int month, int day, int hour = 0, int minute = 0) {
  return Calendar::utc().date(year, month, day, hour, minute);
}

/// Copies a folder tree (folders and plain files) into `target`.
inline bool copyTree(const QString& source, const QString& target) {
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(target))
    return false;
  QDir from(source);
  for (const QFileInfo& entry : from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QString destination = target + "/" + entry.fileName();
    // QFile::copy does not overwrite an existing file, so copying onto a tree that already has the
    // same files fails.
    bool ok = entry.isDir() ? copyTree(entry.filePath(), destination) : QFile::copy(entry.filePath(), destination);
    // Stops at the first failure, leaving whatever was copied before it in place.
    if (!ok)
      return false;
  }
  return true;
}

/// A store on `root` with a clock and a zone (Berlin at first) that the test moves.
struct StoreUnderTest {
  // The lambdas hold their own copies of the shared pointers. Writing *now or *zone in a test
  // changes what the store reads, and the store stays valid even if this struct is moved.
  explicit StoreUnderTest(const std::filesystem::path& root, Date start)
      : now(std::make_shared<Date>(start)), zone(std::make_shared<Calendar>(berlin())),
        store(std::make_shared<LocalCalendarStore>(
            root, [clock = now] { return *clock; }, [current = zone] { return *current; })) {}

  LocalCalendarStore::Clock clock() const {
    // A second clock that reads the same shared date as the store's.
    return [clock = now] { return *clock; };
  }

  /// Runs the event loop until `count` more loads have finished.
  bool waitForLoads(int count = 1) {
    int finished = 0;
    // Only loads that finish after this connection is made are counted. The local counter is
    // captured by reference, so the connection is removed before returning.
    QMetaObject::Connection connection =
        QObject::connect(store.get(), &LocalCalendarStore::loaded, [&finished] { ++finished; });
    bool done = processEventsUntil([&] { return finished >= count; });
    QObject::disconnect(connection);
    return done;
  }

  std::shared_ptr<Date> now;
  std::shared_ptr<Calendar> zone;
  std::shared_ptr<LocalCalendarStore> store;
};

}  // namespace pondrel::testing
