#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/base/Url.h"
#include "core/ics/Property.h"
#include "core/ics/Rule.h"
#include "core/ics/Span.h"
#include "core/ics/TimeValue.h"
#include "core/model/MeetingEvent.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Pondrel's own reader of iCalendar feeds (a subset of RFC 5545), event level: VEVENT blocks
/// read into records and expanded into the meetings of a time window. Everything is pure and
/// bounded: feeds come from the internet, so whatever cannot be read is skipped and no input
/// makes the work unbounded.
namespace pondrel::ics {

/// One VEVENT as read.
struct Parsed {
  std::string uid;
  std::optional<std::string> summary;
  std::optional<std::string> notes;
  std::optional<std::string> location;
  std::optional<Url> url;
  bool isCancelled = false;
  Date start;
  bool allDay = false;
  /// The zone of every date computation of the event.
  Calendar tz;
  Span endSpan;
  std::optional<Rule> rule;
  /// EXDATE date-times as whole seconds since 1970, ascending.
  std::vector<std::int64_t> exTimes;
  /// EXDATE dates as day numbers, ascending.
  std::vector<std::int64_t> exDays;
  /// RDATE instants in file order.
  std::vector<Date> rdates;
  std::optional<TimeValue> recurrenceID;
  bool hasAttendee = false;
  std::optional<std::string> organizerEmail;

  bool operator==(const Parsed&) const = default;
};

/// One occurrence of a record in a window.
struct Occurrence {
  Date start;
  Date end;
  bool operator==(const Occurrence&) const = default;
};

/// A VEVENT with its properties and its occurrences in a window, for callers that map
/// records with their own field rules.
struct RecordOccurrences {
  std::vector<Property> properties;
  Parsed record;
  std::vector<Occurrence> occurrences;
};

/// A feed gives at most this many meetings (instances sent on their own aside).
inline constexpr std::size_t kMaxEvents = 20000;

/// The feed's own name (the first non-blank X-WR-CALNAME), unescaped and trimmed.
std::optional<std::string> calendarName(std::string_view text);

/// Every VEVENT block at the top level (nested components dropped), in file order.
std::vector<std::vector<Property>> rawEvents(std::string_view text);

/// Reads one VEVENT's properties; none without a readable DTSTART.
std::optional<Parsed> parse(const std::vector<Property>& properties, const Calendar& defaultTZ);

/// The meetings of one feed that touch the window [from, to), sorted by start and id.
std::vector<MeetingEvent> events(std::string_view text, const CalendarInfo& calendar, Date from, Date to,
                                 const Calendar& defaultTimeZone);

/// The meetings `events` gives, in the same order, handed to `visit` one at a time instead of
/// held together: for a caller that writes them out as they come. The meeting handed over
/// is valid only during the call.
void eachEvent(std::string_view text, const CalendarInfo& calendar, Date from, Date to, const Calendar& defaultTimeZone,
               const std::function<void(const MeetingEvent&)>& visit);

/// The same expansion as `events`, record by record in file order, each with the
/// occurrences it keeps in the window; records without any are left out.
std::vector<RecordOccurrences> occurrences(std::string_view text, Date from, Date to, const Calendar& defaultTimeZone);

}  // namespace pondrel::ics
