/*
 * Turns calendar text into MeetingEvent values for a date window. ics::occurrences supplies each
 * record with its occurrences in the window. Per record, one shared event is filled from the
 * record and from its ATTENDEE and ORGANIZER properties, judged against the user's own addresses,
 * and enriched with meeting links. Each occurrence then becomes a copy with its own id, times and
 * alarm leads, taken from the TRIGGER properties that alarmTriggers gathers in a second parse and
 * matches by UID and RECURRENCE-ID. Results are ordered by start time.
 */
#include "core/ics/LocalEventReader.h"

#include "core/base/Text.h"
#include "core/ics/Duration.h"
#include "core/ics/ICSComponent.h"
#include "core/links/MeetingLinkDetector.h"
#include "core/links/OrganizerAddress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace pondrel::LocalEventReader {

namespace {

using ics::Property;

// Exact comparison: both sides are lowercased, own by ownAddresses and the candidate by address,
// which is what makes the match case-insensitive.
bool isOwn(const std::optional<std::string>& address, const OwnAddresses& own) {
  return address && std::find(own.begin(), own.end(), *address) != own.end();
}

// Missing parameters give an empty string, so checks against values such as "END" or "DATE-TIME"
// fail.
std::string param(const Property& property, const std::string& name) {
  auto found = property.params.find(name);
  return found == property.params.end() ? std::string() : text::uppercased(found->second);
}

AttendeeStatus statusFromPartstat(const std::string& partstat) {
  // Without a PARTSTAT the answer is still to come: NEEDS-ACTION is its default.
  if (partstat.empty() || partstat == "NEEDS-ACTION")
    return AttendeeStatus::pending;
  if (partstat == "ACCEPTED")
    return AttendeeStatus::accepted;
  if (partstat == "DECLINED")
    return AttendeeStatus::declined;
  if (partstat == "TENTATIVE")
    return AttendeeStatus::tentative;
  // Any other PARTSTAT value maps to none.
  return AttendeeStatus::none;
}

/// A signed DURATION such as "-PT15M", in seconds.
std::optional<double> signedDuration(std::string_view value) {
  // The sign is taken off here and only the rest goes to ics::duration. For example, '-' with 1
  // day and 1,800 seconds gives -88,200.
  std::string text = text::trimmedSpaces(value);
  std::string_view rest = text;
  double sign = 1;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    sign = rest.front() == '-' ? -1 : 1;
    rest.remove_prefix(1);
  }
  std::optional<ics::Duration> length = ics::duration(rest);
  if (!length)
    return std::nullopt;
  return sign * (static_cast<double>(length->days) * 86400 + static_cast<double>(length->seconds));
}

// Lets a TRIGGER written as a date-time count as absolute even without VALUE=DATE-TIME.
bool isDateTimeText(std::string_view value) {
  std::optional<ics::Parts> parts = ics::components(text::trimmedSpaces(value));
  return parts && !parts->isDateOnly;
}

/// The text that pairs an event block with its record: its UID and its RECURRENCE-ID as
/// written.
std::string recordKey(const std::vector<Property>& properties) {
  std::string uid;
  std::string recurrence;
  bool hasUID = false;
  bool hasRecurrence = false;
  for (const Property& property : properties) {
    if (!hasUID && property.name == "UID") {
      uid = text::trimmedSpaces(property.value);
      hasUID = true;
    } else if (!hasRecurrence && property.name == "RECURRENCE-ID") {
      recurrence = text::trimmedSpaces(property.value);
      hasRecurrence = true;
    }
  }
  // Missing properties give empty parts, so two blocks without UID and RECURRENCE-ID share the key
  // "\n" and only the first one's triggers are kept.
  return uid + '\n' + recurrence;
}

/// The alarm triggers of every event block, by record key; a key met twice keeps the first.
std::map<std::string, std::vector<Property>> alarmTriggers(std::string_view text) {
  std::map<std::string, std::vector<Property>> triggers;
  // A caseless text search skips the full component parse for feeds without any alarm.
  if (!text::containsAsciiCaseless(text, "BEGIN:VALARM"))
    return triggers;
  for (const ICSComponent& component : ICSComponent::readAll(text)) {
    if (component.name != "VEVENT")
      continue;
    std::vector<Property> found;
    for (const ICSComponent& child : component.children) {
      if (child.name != "VALARM")
        continue;
      if (const Property* trigger = child.property("TRIGGER"))
        found.push_back(*trigger);
    }
    // An event whose alarms have no TRIGGER still gets an entry, an empty list.
    triggers.emplace(recordKey(component.properties), std::move(found));
  }
  return triggers;
}

}  // namespace

// One address per line; each is cleaned, lowercased and added once, in first-seen order.
OwnAddresses ownAddresses(std::string_view text) {
  OwnAddresses addresses;
  for (std::string_view line : text::splitLines(text)) {
    if (std::optional<std::string> address = OrganizerAddress::clean(std::string(line))) {
      std::string lower = text::lowercased(*address);
      if (std::find(addresses.begin(), addresses.end(), lower) == addresses.end())
        addresses.push_back(std::move(lower));
    }
  }
  return addresses;
}

std::optional<std::string> address(const Property& property) {
  // The property value is tried first; the EMAIL parameter is used only when the value does not
  // clean to an address.
  std::optional<std::string> found = OrganizerAddress::clean(property.value);
  if (!found) {
    auto email = property.params.find("EMAIL");
    if (email != property.params.end())
      found = OrganizerAddress::clean(email->second);
  }
  if (!found)
    return std::nullopt;
  return text::lowercased(*found);
}

AttendeeStatus attendeeStatus(const std::vector<Property>& properties, const OwnAddresses& own) {
  for (const Property& property : properties) {
    // The first ATTENDEE with an own address decides; none means the user is not listed.
    if (property.name == "ATTENDEE" && isOwn(address(property), own))
      return statusFromPartstat(param(property, "PARTSTAT"));
  }
  return AttendeeStatus::none;
}

bool hasOtherPeople(const std::vector<Property>& properties, const OwnAddresses& own) {
  for (const Property& property : properties) {
    // Attendees whose address cannot be read count as other people, as isOwn is false for none.
    if (property.name != "ATTENDEE" || isOwn(address(property), own))
      continue;
    std::string kind = param(property, "CUTYPE");
    // Only individuals count: an absent CUTYPE or INDIVIDUAL returns true, while any other CUTYPE
    // is passed over.
    if (kind.empty() || kind == "INDIVIDUAL")
      return true;
  }
  return false;
}

std::optional<int> alarmLead(const Property& trigger, Date start, Date end) {
  double lead = 0;
  if (param(trigger, "VALUE") == "DATE-TIME" || isDateTimeText(trigger.value)) {
    std::vector<ics::TimeValue> values = ics::timeValues(trigger, Calendar::utc());
    if (values.empty() || values.front().isDate)
      return std::nullopt;
    // For an absolute trigger the lead is the time from the trigger to the start, in seconds.
    lead = start - values.front().date;
  } else {
    std::optional<double> offset = signedDuration(trigger.value);
    if (!offset)
      return std::nullopt;
    Date anchor = param(trigger, "RELATED") == "END" ? end : start;
    // Example: "-PT15M" relative to the start fires at start − 900, so the lead is 900. With
    // RELATED=END on a one-hour event it fires at start + 2,700, a negative lead that is refused
    // below.
    lead = start - (anchor + *offset);
  }
  // Alarms after the start, non-finite results and leads beyond int are dropped; the rest round to
  // the nearest second.
  if (!std::isfinite(lead) || lead < 0 || lead > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(std::round(lead));
}

std::string itemIdentifier(std::string_view calendarID, std::string_view uid) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string id;
  id.reserve(calendarID.size() + uid.size() + 1);
  auto append = [&](std::string_view part) {
    for (char c : part) {
      auto byte = static_cast<unsigned char>(c);
      // '%', '|', control bytes and DEL become %XX in upper-case hex ("a|b" gives "a%7Cb"), so the
      // '|' that events adds before the occurrence seconds stays unique.
      if (c == '%' || c == '|' || byte < 0x20 || byte == 0x7F) {
        id.push_back('%');
        id.push_back(kHex[byte >> 4]);
        id.push_back(kHex[byte & 0x0F]);
      } else {
        id.push_back(c);
      }
    }
  };
  append(calendarID);
  id.push_back('/');
  append(uid);
  return id;
}

std::vector<MeetingEvent> events(std::string_view text, const CalendarInfo& calendar, const OwnAddresses& own,
                                 Date from, Date to, const Calendar& zone) {
  std::vector<MeetingEvent> meetings;
  std::vector<ics::RecordOccurrences> records = ics::occurrences(text, from, to, zone);
  // Returning here skips the alarm parse when nothing falls in the window.
  if (records.empty())
    return meetings;
  std::map<std::string, std::vector<Property>> triggers = alarmTriggers(text);
  for (const ics::RecordOccurrences& found : records) {
    const ics::Parsed& record = found.record;
    MeetingEvent shared;
    shared.title = text::trimmed(record.summary.value_or(std::string()));
    shared.isAllDay = record.allDay;
    shared.setCalendar(calendar);
    shared.location = record.location;
    shared.notes = record.notes;
    shared.url = record.url;
    shared.attendeeStatus = attendeeStatus(found.properties, own);
    shared.hasOtherPeople = hasOtherPeople(found.properties, own);
    shared.isReminder = false;
    for (const Property& property : found.properties) {
      // Only the first ORGANIZER is checked; organizerEmail is set only when it is someone else.
      if (property.name == "ORGANIZER") {
        if (!isOwn(address(property), own))
          shared.organizerEmail = record.organizerEmail;
        break;
      }
    }
    shared = MeetingLinkDetector::enrich(std::move(shared));
    std::string item = itemIdentifier(calendar.id, record.uid);
    const std::vector<Property>* alarms = nullptr;
    // All-day records get no alert leads.
    if (!record.allDay) {
      auto entry = triggers.find(recordKey(found.properties));
      if (entry != triggers.end())
        alarms = &entry->second;
    }
    for (const ics::Occurrence& occurrence : found.occurrences) {
      MeetingEvent& meeting = meetings.emplace_back(shared);
      double unix = occurrence.start.toUnix();
      // The id's seconds are the start truncated and clamped to ±1e15; a non-finite start gives 0.
      auto seconds = std::isfinite(unix) ? static_cast<long long>(std::trunc(std::clamp(unix, -1e15, 1e15))) : 0LL;
      meeting.id = item + '|' + std::to_string(seconds);
      meeting.start = occurrence.start;
      meeting.end = occurrence.end;
      if (alarms) {
        for (const Property& trigger : *alarms) {
          if (std::optional<int> lead = alarmLead(trigger, occurrence.start, occurrence.end))
            meeting.alertLeadSeconds.push_back(*lead);
        }
      }
    }
  }
  // A stable sort keeps record and occurrence order among events with equal starts.
  std::stable_sort(meetings.begin(), meetings.end(),
                   [](const MeetingEvent& a, const MeetingEvent& b) { return a.start < b.start; });
  return meetings;
}

}  // namespace pondrel::LocalEventReader
