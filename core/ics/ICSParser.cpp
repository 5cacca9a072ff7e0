/*
 * Helpers of the `ICSParser` namespace, mostly thin layers over the scan routines: converting and
 * splitting content lines, unfolding, unescaping, reading date, date-time and duration texts,
 * resolving zone names, and day arithmetic on the proleptic Gregorian calendar. No function keeps
 * state between calls; each makes its own `Arena` or `ZoneCache`.
 */
#include "core/ics/ICSParser.h"

#include "core/base/Text.h"
#include "core/ics/ICSScan.h"

#include <limits>

namespace pondrel::ICSParser {

namespace {

// Only the bytes a to z change; other bytes, including those of UTF-8 sequences, pass through
// unchanged.
std::string upperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Callers must ensure at + count <= text.size(). For example, digits("20240315", 4, 2) gives 3,
// and any non-digit gives none.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(text[i]))
      return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Division that rounds toward minus infinity rather than toward zero, e.g. floorDiv(-1, 400) is
// -1, not 0, so dates before year 0 fall into the previous 400-year era.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

Property scan::toProperty(const PropertyView& view) {
  Property property;
  property.name = upperAscii(view.name);
  property.value = std::string(view.value);
  // The first piece of the head is the property name, not a parameter, so it is skipped.
  bool first = true;
  scan::forEachPiece(view.head, ';', [&](std::string_view piece) {
    if (first) {
      first = false;
      return;
    }
    std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos)
      return;
    std::string_view value = scan::trimSpaces(piece.substr(equals + 1));
    // At most one pair of quotes is removed, and only when both ends are quotes; a lone '"' stays.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // A later parameter of the same name overwrites an earlier one.
    property.params[upperAscii(scan::trimSpaces(piece.substr(0, equals)))] = std::string(value);
  });
  return property;
}

std::optional<Property> Property::parse(std::string_view line) {
  std::optional<scan::PropertyView> view = scan::parseLine(line);
  if (!view)
    return std::nullopt;
  return scan::toProperty(*view);
}

std::vector<std::string> Property::split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  scan::forEachPiece(text, separator, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

std::vector<std::string> unfold(std::string_view text) {
  scan::Arena arena;
  scan::LineReader reader(text, arena);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line))
    lines.emplace_back(line);
  return lines;
}

std::string unescape(std::string_view text) {
  // Fast path: without a backslash the text is returned as it is.
  if (text.find('\\') == std::string_view::npos)
    return std::string(text);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A backslash at the very end is kept as a literal character.
    if (c != '\\' || i + 1 == text.size()) {
      result += c;
      continue;
    }
    char next = text[++i];
    // Only n and N map to a line break; any other escaped character stands for itself, so "\,"
    // gives "," and "\\" gives "\".
    result += (next == 'n' || next == 'N') ? '\n' : next;
  }
  return result;
}

// Same as `ics::rawEvents`: each closed top-level VEVENT's views are copied into owned properties.
std::vector<std::vector<Property>> rawEvents(std::string_view text) {
  scan::Arena arena;
  std::vector<std::vector<Property>> events;
  scan::forEachEvent(text, arena, [&](const std::vector<scan::PropertyView>& views) {
    std::vector<Property> properties;
    properties.reserve(views.size());
    for (const scan::PropertyView& view : views)
      properties.push_back(scan::toProperty(view));
    events.push_back(std::move(properties));
  });
  return events;
}

std::optional<std::string> calendarName(std::string_view text) {
  scan::Arena arena;
  scan::LineReader reader(text, arena);
  std::string_view line;
  while (reader.next(line)) {
    std::optional<scan::PropertyView> view = scan::parseLine(line);
    if (!view || !view->is("X-WR-CALNAME"))
      continue;
    std::string name = text::trimmed(unescape(view->value));
    if (!name.empty())
      return name;
  }
  return std::nullopt;
}

std::optional<Parts> components(std::string_view text) {
  // "20240315" gives a date-only value, "20240315T093000" a local date-time and "20240315T093000Z"
  // a UTC one.
  if (text.size() < 8)
    return std::nullopt;
  auto year = digits(text, 0, 4);
  auto month = digits(text, 4, 2);
  auto day = digits(text, 6, 2);
  // The day is checked only against 31, not against the length of its month.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
    return std::nullopt;
  Parts parts;
  parts.year = *year;
  parts.month = *month;
  parts.day = *day;
  if (text.size() == 8) {
    parts.isDateOnly = true;
    return parts;
  }
  if (text.size() < 15 || (text[8] != 'T' && text[8] != 't'))
    return std::nullopt;
  auto hour = digits(text, 9, 2);
  auto minute = digits(text, 11, 2);
  auto second = digits(text, 13, 2);
  // Hour 24 and second 60 pass this check and are clamped below, so "T240000" reads as 23:00:00 on
  // the same day.
  if (!hour || !minute || !second || *hour > 24 || *minute > 59 || *second > 60)
    return std::nullopt;
  // Exactly 15 characters means local time, and 16 ending in Z or z means UTC; any other length is
  // refused.
  if (text.size() == 16 && (text[15] == 'Z' || text[15] == 'z'))
    parts.isUTC = true;
  else if (text.size() != 15)
    return std::nullopt;
  parts.hour = std::min(*hour, 23);
  parts.minute = *minute;
  parts.second = std::min(*second, 59);
  return parts;
}

std::vector<TimeValue> timeValues(const Property& property, const Calendar& defaultTZ) {
  auto param = [&](const char* name) -> std::optional<std::string_view> {
    auto found = property.params.find(name);
    if (found == property.params.end())
      return std::nullopt;
    return std::string_view(found->second);
  };
  // A fresh zone cache per call, so zones are looked up again for every property.
  scan::ZoneCache zones;
  std::vector<scan::TimeRead> reads;
  // Starts as the default zone and is handed over by pointer, so `readTimeValues` may replace it.
  Calendar tzidZone = defaultTZ;
  scan::readTimeValues(property.value, param("TZID"), param("VALUE"), defaultTZ, zones, reads, &tzidZone);
  std::vector<TimeValue> values;
  values.reserve(reads.size());
  for (const scan::TimeRead& read : reads) {
    // Each read picks its zone by kind: UTC from the cache, TZID from `tzidZone`, and the default
    // zone otherwise.
    const Calendar& tz = read.zone == scan::ReadZone::utc     ? zones.utc()
                         : read.zone == scan::ReadZone::tzid ? tzidZone
                                                             : defaultTZ;
    values.push_back(TimeValue{read.date, read.isDate, tz,
                               read.isDate ? std::optional<std::int64_t>(read.day) : std::nullopt});
  }
  return values;
}

std::optional<Duration> duration(std::string_view input) {
  // Trimmed and upper-cased, so "pt1h" is accepted like "PT1H".
  std::string text = upperAscii(scan::trimSpaces(input));
  std::string_view rest = text;
  if (rest.empty())
    return std::nullopt;
  // A leading '+' is allowed but '+' alone is not; a leading '-' is refused, which keeps every
  // duration non-negative.
  if (rest.front() == '+') {
    rest.remove_prefix(1);
    if (rest.empty())
      return std::nullopt;
  } else if (rest.front() == '-') {
    return std::nullopt;
  }
  if (rest.front() != 'P')
    return std::nullopt;
  rest.remove_prefix(1);
  Duration result;
  bool timePart = false;
  bool sawUnit = false;
  std::string buffer;
  for (char c : rest) {
    // After 'T', only H, M and S are valid units; before it, only W and D.
    if (c == 'T') {
      timePart = true;
      continue;
    }
    if (isDigit(c)) {
      buffer += c;
      continue;
    }
    if (buffer.empty())
      return std::nullopt;
    std::optional<std::int64_t> number = scan::parseInteger(buffer);
    // Capping each number at 999999 bounds the products, e.g. 999999 hours is about 3.6e9 seconds.
    if (!number || *number > 999999)
      return std::nullopt;
    buffer.clear();
    // Example: "PT1H30M" gives 3600 + 1800 = 5400 seconds, and "P1W2D" gives 7 + 2 = 9 days.
    if (timePart && c == 'H')
      result.seconds += *number * 3600;
    else if (timePart && c == 'M')
      result.seconds += *number * 60;
    else if (timePart && c == 'S')
      result.seconds += *number;
    else if (!timePart && c == 'W')
      result.days += *number * 7;
    else if (!timePart && c == 'D')
      result.days += *number;
    else
      return std::nullopt;
    sawUnit = true;
  }
  // Trailing digits without a unit, or a bare "P", are refused.
  if (!buffer.empty() || !sawUnit)
    return std::nullopt;
  return result;
}

Calendar zone(const std::optional<std::string>& name, const Calendar& fallback) {
  // Both a missing name and a name that `resolveZone` cannot resolve give `fallback`.
  if (!name)
    return fallback;
  return scan::resolveZone(scan::trimSpaces(*name)).value_or(fallback);
}

const std::map<std::string, std::string>& windowsZones() {
  // Keys are lower case; as a function-local static, the table is built once, on the first call.
  static const std::map<std::string, std::string> table{
      {"eastern standard time", "America/New_York"},
      {"central standard time", "America/Chicago"},
      {"mountain standard time", "America/Denver"},
      {"pacific standard time", "America/Los_Angeles"},
      {"us mountain standard time", "America/Phoenix"},
      {"alaskan standard time", "America/Anchorage"},
      {"hawaiian standard time", "Pacific/Honolulu"},
      {"atlantic standard time", "America/Halifax"},
      {"gmt standard time", "Europe/London"},
      {"greenwich standard time", "Atlantic/Reykjavik"},
      {"w. europe standard time", "Europe/Berlin"},
      {"romance standard time", "Europe/Paris"},
      {"central europe standard time", "Europe/Budapest"},
      {"india standard time", "Asia/Kolkata"},
      {"china standard time", "Asia/Shanghai"},
      {"tokyo standard time", "Asia/Tokyo"},
      {"aus eastern standard time", "Australia/Sydney"},
      {"central standard time (mexico)", "America/Mexico_City"},
      {"utc", "UTC"},
  };
  return table;
}

std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Counting months from March puts the leap day at the end of the year, so January and February
  // belong to the previous year.
  y -= m <= 2 ? 1 : 0;
  std::int64_t era = floorDiv(y, 400);
  std::int64_t yoe = y - era * 400;
  // The day is added without a bound, so days past a month's end carry into later days.
  std::int64_t doy = (153 * ((m + 9) % 12) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Example (1970, 1, 1): y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080; then 4 × 146097 +
  // 135080 − 719468 = 0.
  return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t n) {
  std::int64_t z = n + 719468;
  std::int64_t era = floorDiv(z, 146097);
  std::int64_t doe = z - era * 146097;
  // The year of the era, corrected for the leap days of each 4-, 100- and 400-year cycle.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  // Example n = 0: doe = 135080, yoe = 369, doy = 306, mp = 10, giving day 1, month 1 and year 369
  // + 1600 + 1 = 1970.
  return CivilDate{y, m, d};
}

std::int64_t localDay(Date date, const Calendar& calendar) {
  // The local date in the calendar's zone, which can differ from the date in UTC.
  LocalDateTime local = calendar.components(date);
  return daysFromCivil(local.year, local.month, local.day);
}

}  // namespace pondrel::ICSParser
