#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Pondrel's own reader of iCalendar feeds (a subset of RFC 5545): content lines, event
/// blocks, date and duration values, time-zone names, recurrence rules and the expansion of
/// events into the meetings of a time window. Everything is pure and bounded: feeds come from
/// the internet, so whatever cannot be read is skipped and no input makes the work unbounded.
namespace pondrel::ICSParser {

/// One content line: NAME;PARAM=VALUE;...:value.
struct Property {
  /// Upper case, group prefix ("item1.") removed; never empty.
  std::string name;
  /// Upper-case names; values trimmed of spaces and tabs, one pair of surrounding quotes
  /// removed; a later parameter of the same name wins.
  std::map<std::string, std::string> params;
  /// Everything after the first colon outside quotes, as written (not unescaped).
  std::string value;

  /// None for an empty line, a line without an unquoted colon or an empty name.
  static std::optional<Property> parse(std::string_view line);
  /// Cuts at `separator` outside double quotes; quotes stay in the pieces and the last piece
  /// is always kept, even when empty.
  static std::vector<std::string> split(std::string_view text, char separator);

  bool operator==(const Property&) const = default;
};

/// One DATE or DATE-TIME value.
struct TimeValue {
  Date date;
  /// A date without a time of day.
  bool isDate = false;
  /// The zone the value was read in: the default zone for dates, UTC for "Z" date-times,
  /// else the TZID's zone or the default zone.
  Calendar tz;
  /// Days since 1970-01-01; only for dates.
  std::optional<std::int64_t> day;

  bool operator==(const TimeValue&) const = default;
};

/// The fields of one date or date-time text.
struct Parts {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool isDateOnly = false;
  bool isUTC = false;
  bool operator==(const Parts&) const = default;
};

/// A non-negative DURATION: whole days plus seconds.
struct Duration {
  std::int64_t days = 0;
  std::int64_t seconds = 0;
  bool operator==(const Duration&) const = default;
};

/// A date of the proleptic Gregorian calendar.
struct CivilDate {
  std::int64_t y = 1970;
  int m = 1;
  int d = 1;
  bool operator==(const CivilDate&) const = default;
};

/// An event's length: fixed seconds for timed events, calendar days plus seconds for all-day
/// events (so they end at local midnight across daylight-saving changes).
struct Span {
  enum class Kind { seconds, days };
  Kind kind = Kind::seconds;
  double seconds = 0;
  std::int64_t days = 0;
  std::int64_t extraSeconds = 0;

  static Span ofSeconds(double value) { return Span{Kind::seconds, value, 0, 0}; }
  static Span ofDays(std::int64_t days, std::int64_t extraSeconds) { return Span{Kind::days, 0, days, extraSeconds}; }
  bool operator==(const Span&) const = default;
};

enum class Freq { daily, weekly, monthly, yearly };

/// One BYDAY item: an optional ordinal (-53 ... 53, never 0) and a weekday (0 = Sunday).
struct WeekdayNum {
  std::optional<int> ord;
  int wd = 0;
  bool operator==(const WeekdayNum&) const = default;
};

/// A recurrence rule of the supported subset: DAILY to YEARLY with INTERVAL, COUNT, UNTIL,
/// BYDAY, BYMONTHDAY, BYMONTH and WKST.
struct Rule {
  Freq freq = Freq::daily;
  std::int64_t interval = 1;
  std::optional<std::int64_t> count;
  /// The last allowed start, inclusive.
  std::optional<Date> until;
  std::vector<WeekdayNum> byDay;
  std::vector<int> byMonthDay;
  /// Ascending, each month once.
  std::vector<int> byMonth;
  /// Weekday on which weeks begin, 0 = Sunday.
  int wkst = 1;

  /// None when the rule uses a part or a frequency the engine does not support, or a part
  /// cannot be read. `tz` is the event's zone; `defaultTZ` is not used.
  static std::optional<Rule> parse(std::string_view text, const Calendar& tz, const Calendar& defaultTZ);
  /// "SU" 0 ... "SA" 6.
  static const std::map<std::string, int>& weekdayCodes();

  bool operator==(const Rule&) const = default;
};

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
/// One rule walks at most this many periods and gives at most this many starts.
inline constexpr std::int64_t kMaxPeriodsPerRule = 200000;
inline constexpr std::size_t kMaxInstantsPerRule = 20000;
/// All rules of one feed together spend at most this much work (one unit for every period
/// walked and every candidate day looked at), so that a feed full of long counted series
/// cannot stall the reader; what was found before it ran out is kept.
inline constexpr std::int64_t kPeriodBudgetPerFeed = 10000000;

/// The feed's own name (the first non-blank X-WR-CALNAME), unescaped and trimmed.
std::optional<std::string> calendarName(std::string_view text);

/// Content lines with folds joined: BOM dropped, any line end accepted, empty lines dropped.
std::vector<std::string> unfold(std::string_view text);

/// Resolves backslash escapes of a TEXT value ("\n" is a line break).
std::string unescape(std::string_view text);

/// Every VEVENT block at the top level (nested components dropped), in file order.
std::vector<std::vector<Property>> rawEvents(std::string_view text);

/// Reads "YYYYMMDD", "YYYYMMDDTHHMMSS" or "YYYYMMDDTHHMMSSZ".
std::optional<Parts> components(std::string_view text);

/// The DATE and DATE-TIME values of one property (PERIOD values are skipped).
std::vector<TimeValue> timeValues(const Property& property, const Calendar& defaultTZ);

/// Reads a non-negative DURATION such as "PT1H30M" or "P1W2D".
std::optional<Duration> duration(std::string_view text);

/// A zone from a TZID: an IANA name, a Windows name or a vendor path ending in an IANA name.
Calendar zone(const std::optional<std::string>& name, const Calendar& fallback);

/// The Windows zone names (lower case) that `zone` understands, with their IANA names.
const std::map<std::string, std::string>& windowsZones();

/// Days since 1970-01-01 of a proleptic Gregorian date; days past the month's end count on.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d);
CivilDate civilFromDays(std::int64_t n);
/// The day number of an instant's local date in the calendar's zone.
std::int64_t localDay(Date date, const Calendar& calendar);

/// The start instants a rule gives around a window, ascending, all before `to`; some may lie
/// before `from`. `span` is the event's length in seconds.
std::vector<Date> generate(const Rule& rule, Date start, bool allDay, const Calendar& cal, Date from, Date to,
                           double span);

/// Reads one VEVENT's properties; none without a readable DTSTART.
std::optional<Parsed> parse(const std::vector<Property>& properties, const Calendar& defaultTZ);

/// The meetings of one feed that touch the window [from, to), sorted by start and id.
std::vector<MeetingEvent> events(std::string_view text, const CalendarInfo& calendar, Date from, Date to,
                                 const Calendar& defaultTimeZone);

/// The same expansion as `events`, record by record in file order, each with the
/// occurrences it keeps in the window; records without any are left out.
std::vector<RecordOccurrences> occurrences(std::string_view text, Date from, Date to, const Calendar& defaultTimeZone);

}  // namespace pondrel::ICSParser
