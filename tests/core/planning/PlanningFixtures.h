#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/base/Url.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"

#include <string>
#include <vector>

// Shared builders for the planner tests. Times are UTC on Monday 9 March 2026 unless a test
// says otherwise, so working hours and weekdays are predictable.
namespace pondrel::planning_test {

inline const Calendar& utc() {
  static const Calendar calendar = Calendar::utc();
  return calendar;
}

/// hh:mm:ss UTC on a day of March 2026 (the 9th, a Monday, by default).
inline Date at(int hour, int minute, int second = 0, int day = 9) {
  return utc().date(2026, 3, day, hour, minute, second);
}

inline MeetingLink videoLink() { return MeetingLink{"Zoom", *Url::parse("https://example.zoom.us/j/123456")}; }

/// A timed meeting in calendar "work" with other people and no join link.
inline MeetingEvent meeting(std::string id, Date start, double minutes = 30) {
  MeetingEvent event;
  event.id = std::move(id);
  event.title = "Meeting " + event.id;
  event.start = start;
  event.end = start + minutes * 60;
  event.calendarID = "work";
  event.calendarName = "Work";
  event.attendeeStatus = AttendeeStatus::accepted;
  event.hasOtherPeople = true;
  return event;
}

inline MeetingEvent inCalendar(MeetingEvent event, std::string calendarID) {
  event.calendarID = std::move(calendarID);
  return event;
}

inline std::vector<std::string> idsOf(const std::vector<MeetingEvent>& events) {
  std::vector<std::string> ids;
  for (const MeetingEvent& event : events)
    ids.push_back(event.id);
  return ids;
}

}  // namespace pondrel::planning_test
