#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/ics/ICSEvents.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Turns the events of one file of a local calendar folder into meetings by the rules of
/// the computer's own calendars (unlike a subscribed feed): the title as written, without
/// the "Untitled meeting" stand-in; cancelled events left out; the event's alarms as lead
/// times; the user's own answer and whether other people take part, from the attendees;
/// the organizer unless it is the user. Pure.
namespace pondrel::LocalEventReader {

/// The user's own e-mail addresses, lower case. Without any, no attendee is the user.
using OwnAddresses = std::vector<std::string>;

/// The addresses of an "owner" file: one a line, with or without "mailto:"; blank lines and
/// lines that hold no address are skipped.
OwnAddresses ownAddresses(std::string_view text);

/// The e-mail address of an ATTENDEE or ORGANIZER property, lower case: from its value (a
/// "mailto:" address), else from its EMAIL parameter; none when neither holds one.
std::optional<std::string> address(const ics::Property& property);

/// The user's answer: the PARTSTAT of the first attendee with one of the own addresses
/// (none without such an attendee).
AttendeeStatus attendeeStatus(const std::vector<ics::Property>& properties, const OwnAddresses& own);

/// Whether some attendee other than the user is a person: rooms, resources, groups and
/// attendees of unknown kind do not count.
bool hasOtherPeople(const std::vector<ics::Property>& properties, const OwnAddresses& own);

/// The lead of one alarm trigger in whole seconds before `start` (halves rounded away from
/// zero): an absolute trigger counts from its instant, a relative one from the start, or
/// from the end when it says RELATED=END. None for an alarm after the start or a trigger
/// that cannot be read.
std::optional<int> alarmLead(const ics::Property& trigger, Date start, Date end);

/// What names one item of a calendar in ids: the calendar id, "/" and the item's UID, with
/// "%", "|" and control characters percent-encoded so that the "|" of composite ids stays
/// a separator.
std::string itemIdentifier(std::string_view calendarID, std::string_view uid);

/// The meetings of one file's events that touch [from, to), recurrences expanded, ordered
/// by start (equal starts keep file order). Each carries `calendar` as its calendar and the
/// id of its item, "|" and its start as whole seconds since 1970.
std::vector<MeetingEvent> events(std::string_view text, const CalendarInfo& calendar, const OwnAddresses& own,
                                 Date from, Date to, const Calendar& zone);

}  // namespace pondrel::LocalEventReader
