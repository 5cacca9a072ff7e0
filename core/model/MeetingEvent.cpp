/*
 * Converts a meeting link to and from JSON, and copies a calendar's identity onto an event. The
 * link reader assigns `out` only once both keys are read and the url text parses as a Url.
 */
#include "core/model/MeetingEvent.h"

namespace pondrel {

bool fromJson(const Json& value, MeetingLink& out) {
  JsonObjectReader reader(value);
  std::string service;
  std::string urlText;
  reader.require("service", service).require("url", urlText);
  if (!reader.ok())
    return false;
  auto url = Url::parse(urlText);
  if (!url)
    return false;
  out = MeetingLink{std::move(service), std::move(*url)};
  return true;
}

Json toJson(const MeetingLink& link) { return Json{{"service", link.service}, {"url", link.url.text()}}; }

// Only id, title and colour are copied; the calendar's source title is not kept on the event.
void MeetingEvent::setCalendar(const CalendarInfo& calendar) {
  calendarID = calendar.id;
  calendarName = calendar.title;
  calendarColorHex = calendar.colorHex;
}

}  // namespace pondrel
