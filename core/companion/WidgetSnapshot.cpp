/*
 * Builds the widget's record from calendar events and turns it into JSON text and back. `make`
 * filters, orders and caps the events and copies only the fields the widget draws. `encoded`
 * writes the record; `decode` reads it, and the JSON reader reaches the two `fromJson` overloads
 * below for each meeting and for the colours. `showsTheSame` compares two records while ignoring
 * when they were written.
 */
#include "core/companion/WidgetSnapshot.h"

#include "core/base/Json.h"
#include "core/base/Text.h"
#include "core/companion/UnixDate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pondrel {

// Found by argument-dependent lookup from the JSON helpers, so in the type's own namespace.
bool fromJson(const Json& json, WidgetSnapshot::Meeting& out);
bool fromJson(const Json& json, WidgetSnapshot::Colors& out);

// The id, title, start and end are required, so a meeting missing any of them fails, and with it
// the whole snapshot. Absent optional members stay empty.
bool fromJson(const Json& json, WidgetSnapshot::Meeting& out) {
  JsonObjectReader reader(json);
  UnixDate start, end;
  reader.require("id", out.id)
      .require("title", out.title)
      .require("start", start)
      .require("end", end)
      .read("joinService", out.joinService)
      .read("place", out.place)
      .read("colorHex", out.colorHex);
  if (!reader.ok())
    return false;
  // Dates go through UnixDate and are copied out only after the reader reports success.
  out.start = start.value;
  out.end = end.value;
  return true;
}

// All four colour texts are required; one that is missing or mistyped fails the colour set, and so
// the decode.
bool fromJson(const Json& json, WidgetSnapshot::Colors& out) {
  JsonObjectReader reader(json);
  reader.require("background", out.background)
      .require("accent", out.accent)
      .require("highlight", out.highlight)
      .require("onAccent", out.onAccent);
  return reader.ok();
}

WidgetSnapshot WidgetSnapshot::make(const std::vector<MeetingEvent>& events, bool hasCalendarAccess,
                                    std::optional<Date> pausedUntil, const Colors& colors, Date now) {
  // Pointers keep the sort and the cut from copying whole events. The filter drops all-day events,
  // reminders, and events that end at or before `now`.
  std::vector<const MeetingEvent*> kept;
  for (const MeetingEvent& event : events)
    if (!event.isAllDay && !event.isReminder && event.end > now)
      kept.push_back(&event);
  // The sort is stable, so events with the same start and the same title keep their input order.
  // Example: 9:00 "B", 9:00 "A", 8:00 "C" sort as C, A, B.
  std::stable_sort(kept.begin(), kept.end(), [](const MeetingEvent* a, const MeetingEvent* b) {
    if (a->start != b->start)
      return a->start < b->start;
    return text::codePointLess(a->title, b->title);
  });
  // The cut comes after sorting, so the earliest `maxMeetings` survive rather than the first ones
  // in input order.
  if (kept.size() > static_cast<std::size_t>(maxMeetings))
    kept.resize(static_cast<std::size_t>(maxMeetings));

  WidgetSnapshot snapshot;
  for (const MeetingEvent* event : kept) {
    // joinService and place start empty. They are filled only when the event has a join link or is
    // held in person.
    Meeting meeting{event->id,    event->title, event->start,           event->end,
                    std::nullopt, std::nullopt, event->calendarColorHex};
    if (event->joinLink)
      meeting.joinService = event->joinLink->service;
    if (event->isInPerson())
      meeting.place = event->location;
    snapshot.meetings.push_back(std::move(meeting));
  }
  snapshot.writtenAt = now;
  snapshot.hasCalendarAccess = hasCalendarAccess;
  // A pause already over at `now` is not stored, which keeps the rule that a stored pause lies
  // ahead of writtenAt.
  if (pausedUntil && *pausedUntil > now)
    snapshot.pausedUntil = pausedUntil;
  snapshot.colors = colors;
  return snapshot;
}

bool WidgetSnapshot::showsTheSame(const WidgetSnapshot& other) const {
  // Copying `other` with this writtenAt lets the defaulted equality cover every remaining member
  // without listing them.
  WidgetSnapshot aligned = other;
  aligned.writtenAt = writtenAt;
  return *this == aligned;
}

std::string WidgetSnapshot::encoded() const {
  Json meetingsJson = Json::array();
  for (const Meeting& meeting : meetings) {
    Json json;
    json["id"] = meeting.id;
    json["title"] = meeting.title;
    json["start"] = unixJson(meeting.start);
    json["end"] = unixJson(meeting.end);
    if (meeting.joinService)
      json["joinService"] = *meeting.joinService;
    if (meeting.place)
      json["place"] = *meeting.place;
    if (meeting.colorHex)
      json["colorHex"] = *meeting.colorHex;
    meetingsJson.push_back(std::move(json));
  }
  Json json;
  json["writtenAt"] = unixJson(writtenAt);
  json["hasCalendarAccess"] = hasCalendarAccess;
  // An absent optional is left out rather than written as null; decode treats absence and null
  // alike.
  if (pausedUntil)
    json["pausedUntil"] = unixJson(*pausedUntil);
  json["colors"] = {{"background", colors.background},
                    {"accent", colors.accent},
                    {"highlight", colors.highlight},
                    {"onAccent", colors.onAccent}};
  json["meetings"] = std::move(meetingsJson);
  // An indent of -1 gives compact output. The replace handler swaps invalid UTF-8 for replacement
  // characters instead of throwing.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<WidgetSnapshot> WidgetSnapshot::decode(std::string_view data) {
  // A parse failure, or any top-level value other than an object, yields none.
  std::optional<Json> json = json::parse(data);
  if (!json || !json->is_object())
    return std::nullopt;
  WidgetSnapshot snapshot;
  UnixDate writtenAt;
  std::optional<UnixDate> pausedUntil;
  JsonObjectReader reader(*json);
  // Meetings decode through the `fromJson` overload above, so one malformed meeting fails the
  // whole chain. `read` leaves pausedUntil empty when it is absent.
  reader.require("writtenAt", writtenAt)
      .require("hasCalendarAccess", snapshot.hasCalendarAccess)
      .read("pausedUntil", pausedUntil)
      .require("colors", snapshot.colors)
      .require("meetings", snapshot.meetings);
  if (!reader.ok())
    return std::nullopt;
  snapshot.writtenAt = writtenAt.value;
  if (pausedUntil)
    snapshot.pausedUntil = pausedUntil->value;
  return snapshot;
}

}  // namespace pondrel
