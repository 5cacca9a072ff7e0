/*
 * Turns a read feed's records into meeting events for a time window. Occurrences are first
 * collected as a record index plus start and end, then sorted by start and, among equal starts, by
 * event id. Only after that are meetings built: one event object is reused, and each record's
 * shared fields are cached while more of its occurrences remain. `meetingsOf` is the collecting
 * form of `visitMeetings`.
 */
#include "core/ics/FeedMeetings.h"

#include "core/base/Text.h"
#include "core/ics/RecordExpansion.h"
#include "core/links/MeetingLinkDetector.h"
#include "core/remote/RemoteJSON.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace pondrel::ics {

namespace {

// An occurrence before its meeting is built: the index of its record in the feed, and this
// occurrence's instants.
struct FoundOccurrence {
  std::size_t record;
  Date start;
  Date end;
};

/// The fields every occurrence of a record shares.
MeetingEvent meetingTemplate(const RawRecord& raw, const RecordTexts& texts, const CalendarInfo& calendar) {
  // Id, start and end are left for the caller to set per occurrence. Attendee status is always
  // none here, and a feed event is never a reminder.
  Parsed parsed = toParsed(raw, texts);
  MeetingEvent meeting;
  meeting.title = RemoteJSON::title(parsed.summary);
  meeting.isAllDay = parsed.allDay;
  meeting.setCalendar(calendar);
  meeting.location = RemoteJSON::string(parsed.location);
  meeting.notes = RemoteJSON::string(parsed.notes);
  meeting.url = parsed.url;
  meeting.attendeeStatus = AttendeeStatus::none;
  meeting.hasOtherPeople = parsed.hasAttendee;
  meeting.joinLink = MeetingLinkDetector::detect({meeting.location, meeting.notes}, meeting.url);
  meeting.isReminder = false;
  meeting.organizerEmail = parsed.organizerEmail;
  return meeting;
}

}  // namespace

void visitMeetings(const FeedReader& feed, const CalendarInfo& calendar, Date from, Date to,
                   const std::function<void(std::size_t)>& prepare,
                   const std::function<void(const MeetingEvent&)>& visit) {
  // An empty or reversed window, or one with a bound that does not order, yields nothing and calls
  // neither callback.
  if (!(from < to))
    return;
  std::vector<FoundOccurrence> found;
  expand(feed.records(), from, to, [&](std::size_t index, Date start, Date end) {
    found.push_back(FoundOccurrence{index, start, end});
    return found.size();
  });
  // The sort is stable, so equal starts keep expansion order until the id pass below reorders
  // them.
  std::stable_sort(found.begin(), found.end(),
                   [](const FoundOccurrence& a, const FoundOccurrence& b) { return a.start < b.start; });
  // Equal starts are ordered by id; only they need their ids made before the meetings are.
  auto idOf = [&](const FoundOccurrence& occurrence) {
    return RemoteJSON::eventID(calendar.id, feed.records()[occurrence.record].uid, occurrence.start);
  };
  // Ids are made only for runs of equal starts. For starts 9, 9, 10, two ids are made and that
  // pair is sorted; the lone 10 needs none.
  std::vector<std::pair<std::string, FoundOccurrence>> tied;
  for (std::size_t first = 0; first < found.size();) {
    std::size_t last = first + 1;
    while (last < found.size() && found[last].start == found[first].start)
      ++last;
    if (last - first > 1) {
      tied.clear();
      for (std::size_t i = first; i < last; ++i)
        tied.emplace_back(idOf(found[i]), found[i]);
      std::stable_sort(tied.begin(), tied.end(),
                       [](const auto& a, const auto& b) { return text::codePointLess(a.first, b.first); });
      for (std::size_t i = first; i < last; ++i)
        found[i] = tied[i - first].second;
    }
    first = last;
  }

  // A record's shared fields are worked out once, and kept only while more of its
  // occurrences are to come.
  std::vector<std::uint32_t> remaining(feed.records().size());
  // Counting each record's occurrences tells the cache whether a template will be needed again.
  for (const FoundOccurrence& occurrence : found)
    ++remaining[occurrence.record];
  // `prepare` runs with the final count, after sorting and before any meeting is built.
  prepare(found.size());
  std::unordered_map<std::size_t, MeetingEvent> templates;
  Arena scratch;
  // Texts read into `scratch` are dropped right after the template is built, so scratch memory
  // does not grow with the feed.
  auto made = [&](const RawRecord& record) {
    MeetingEvent shared = meetingTemplate(record, feed.textsOf(record, scratch), calendar);
    scratch.clear();
    return shared;
  };
  MeetingEvent meeting;
  for (const FoundOccurrence& occurrence : found) {
    const RawRecord& record = feed.records()[occurrence.record];
    std::uint32_t& left = remaining[occurrence.record];
    auto kept = templates.find(occurrence.record);
    if (kept != templates.end()) {
      meeting = kept->second;
    } else if (left > 1) {
      meeting = templates.emplace(occurrence.record, made(record)).first->second;
    } else {
      meeting = made(record);
    }
    // A cached template is erased on its last use, so the map holds only records with occurrences
    // still to come.
    if (--left == 0 && kept != templates.end())
      templates.erase(kept);
    // The id depends on calendar, uid and this occurrence's start, so it is rewritten into the
    // reused string for every occurrence.
    RemoteJSON::assignEventID(meeting.id, calendar.id, record.uid, occurrence.start);
    meeting.start = occurrence.start;
    meeting.end = occurrence.end;
    // `visit` receives the same object every time, so it must copy anything it keeps past the
    // call.
    visit(static_cast<const MeetingEvent&>(meeting));
  }
}

// Reserves the exact count through `prepare`, then copies each visited meeting.
std::vector<MeetingEvent> meetingsOf(const FeedReader& feed, const CalendarInfo& calendar, Date from, Date to) {
  std::vector<MeetingEvent> meetings;
  visitMeetings(
      feed, calendar, from, to, [&](std::size_t count) { meetings.reserve(count); },
      [&](const MeetingEvent& meeting) { meetings.push_back(meeting); });
  return meetings;
}

}  // namespace pondrel::ics
