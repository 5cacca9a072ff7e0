/*
 * Gives googletest readable printers for MeetingEvent, CalendarInfo and Date, and small helpers
 * that the remote-parser tests share to load fixtures, pick zones and build UTC dates and URLs.
 * The printers sit in namespace pondrel so googletest finds them by argument-dependent lookup.
 * Each helper reports a bad input through EXPECT_TRUE and still returns a usable fallback, so the
 * test fails without stopping.
 */
#pragma once

#include "core/base/Calendar.h"
#include "core/base/Url.h"
#include "core/model/MeetingEvent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace pondrel {

// Readable failure output for the values the parsers produce.
inline void PrintTo(const MeetingEvent& event, std::ostream* out) {
  *out << "{id " << event.id << ", title " << event.title << ", start " << std::to_string(event.start.toUnix())
       << ", end " << std::to_string(event.end.toUnix()) << ", allDay " << event.isAllDay << ", calendar "
       << event.calendarID << " / " << event.calendarName << " / " << event.calendarColorHex.value_or("-")
       << ", location " << event.location.value_or("-") << ", notes " << event.notes.value_or("-") << ", url "
       << (event.url ? event.url->text() : "-") << ", status " << toText(event.attendeeStatus) << ", others "
       << event.hasOtherPeople << ", join "
       << (event.joinLink ? event.joinLink->service + " " + event.joinLink->url.text() : "-") << ", leads [";
  for (int lead : event.alertLeadSeconds)
    *out << lead << " ";
  *out << "], reminder " << event.isReminder << ", organizer " << event.organizerEmail.value_or("-") << "}";
}

// A calendar without a colour prints "-" in its place.
inline void PrintTo(const CalendarInfo& info, std::ostream* out) {
  *out << "{" << info.id << ", " << info.title << ", " << info.sourceTitle << ", " << info.colorHex.value_or("-")
       << "}";
}

// Dates print as Unix seconds, so a failure shows the two instants compared.
inline void PrintTo(Date date, std::ostream* out) { *out << std::to_string(date.toUnix()); }

}  // namespace pondrel

namespace pondrel::testing {

inline std::string readRemoteFixture(const std::string& name) {
  // The path is PONDREL_TEST_DATA plus "/remote/" plus the name; binary mode keeps the file's
  // bytes and line endings unchanged for the parsers.
  std::ifstream file(std::string(PONDREL_TEST_DATA) + "/remote/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// An unknown zone name fails the expectation and falls back to UTC.
inline Calendar zoneNamed(const char* name) {
  auto calendar = Calendar::inZone(name);
  EXPECT_TRUE(calendar.has_value()) << name;
  return calendar.value_or(Calendar::utc());
}

// Time parts left out are zero, so utcDate(2024, 5, 6) is that day's UTC midnight.
inline Date utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return Calendar::utc().date(year, month, day, hour, minute, second);
}

inline Url urlOf(const char* text) {
  auto url = Url::parse(text);
  EXPECT_TRUE(url.has_value()) << text;
  // Text that does not parse falls back to a placeholder URL, which will not equal the URL a
  // parser gives.
  return url.value_or(Url::build("https", "invalid.example"));
}

}  // namespace pondrel::testing
