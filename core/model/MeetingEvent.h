#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"
#include "core/base/Url.h"
#include "core/model/TextEnum.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// The user's own answer to an invitation.
enum class AttendeeStatus { accepted, tentative, declined, pending, none };

inline constexpr TextEnumTable<AttendeeStatus, 5> kAttendeeStatusTexts{{{
    {AttendeeStatus::accepted, "accepted"},
    {AttendeeStatus::tentative, "tentative"},
    {AttendeeStatus::declined, "declined"},
    {AttendeeStatus::pending, "pending"},
    {AttendeeStatus::none, "none"},
}}};
constexpr std::string_view toText(AttendeeStatus value) { return kAttendeeStatusTexts.text(value); }
inline std::optional<AttendeeStatus> attendeeStatusFromText(std::string_view text) {
  return kAttendeeStatusTexts.parse(text);
}

/// A recognised video-meeting link: the service's display name and the address to join.
struct MeetingLink {
  std::string service;
  Url url;
  bool operator==(const MeetingLink&) const = default;
};

/// Both keys are required; a missing or mistyped one fails the read.
bool fromJson(const Json& value, MeetingLink& out);
Json toJson(const MeetingLink& link);

struct CalendarInfo;

/// One occurrence of a calendar event, or one due reminder presented as an event. Sources
/// rebuild these on every read; the value has no stored form of its own.
struct MeetingEvent {
  /// Composite id formed by the source; the key of mutes, snoozes and handled alerts.
  std::string id;
  std::string title;
  Date start;
  Date end;
  bool isAllDay = false;
  std::string calendarID;
  std::string calendarName;
  std::optional<std::string> calendarColorHex;
  std::optional<std::string> location;
  std::optional<std::string> notes;
  std::optional<Url> url;
  AttendeeStatus attendeeStatus = AttendeeStatus::none;
  bool hasOtherPeople = false;
  std::optional<MeetingLink> joinLink;
  /// The event's own alarms, whole seconds before `start`, in the source's order.
  std::vector<int> alertLeadSeconds;
  bool isReminder = false;
  std::optional<std::string> organizerEmail;

  bool operator==(const MeetingEvent&) const = default;

  /// Marks the event as coming from `calendar`: its id, name and colour.
  void setCalendar(const CalendarInfo& calendar);

  /// Other people take part, or there is a link to join.
  bool isMeetingWithPeople() const { return hasOtherPeople || joinLink.has_value(); }

  /// Neither a reminder nor all-day, no join link, and a location that names a physical place.
  bool isInPerson() const;
};

/// One calendar the user can switch on or off.
struct CalendarInfo {
  std::string id;
  std::string title;
  /// The account or source the calendar comes from, as that source names it.
  std::string sourceTitle;
  std::optional<std::string> colorHex;
  bool operator==(const CalendarInfo&) const = default;
};

}  // namespace pondrel
