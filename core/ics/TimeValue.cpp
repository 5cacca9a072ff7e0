/*
 * Reads DATE and DATE-TIME text. `components` checks the fixed-width digit layout and returns its
 * fields. `readTimeValues` splits a property's comma list and skips blank pieces, PERIOD pieces
 * (those containing '/') and pieces it cannot read. Each remaining piece becomes a `TimeRead` in
 * the default zone (dates), in UTC (a 'Z' suffix) or in the TZID's zone. `timeValues` wraps this
 * for an owned `Property` and turns each read's zone back into a `Calendar`. `wholeSeconds` turns
 * a `Date` into integer seconds.
 */
#include "core/ics/TimeValue.h"

#include "core/ics/CivilDate.h"

#include <algorithm>
#include <cmath>

namespace pondrel::ics {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The caller must ensure `at + count` does not exceed the size; `components` checks the length
// before each call.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(text[i]))
      return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<Parts> components(std::string_view text) {
  if (text.size() < 8)
    return std::nullopt;
  auto year = digits(text, 0, 4);
  auto month = digits(text, 4, 2);
  auto day = digits(text, 6, 2);
  // The day is not checked against the month's length here; for example, "20240231" passes, and
  // `checkedDate` decides later.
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
  // Hour 24 and second 60 are accepted and then clamped below, so "T240060" reads as 23:00:59.
  if (!hour || !minute || !second || *hour > 24 || *minute > 59 || *second > 60)
    return std::nullopt;
  // Only 15 characters, or 16 ending in 'Z' or 'z', are accepted; any other length is refused.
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
  ZoneCache zones;
  std::vector<TimeRead> reads;
  // Starts as the default zone, so it holds a zone even when no value was read in a TZID zone.
  Calendar tzidZone = defaultTZ;
  readTimeValues(property.value, param("TZID"), param("VALUE"), defaultTZ, zones, reads, &tzidZone);
  std::vector<TimeValue> values;
  values.reserve(reads.size());
  for (const TimeRead& read : reads) {
    // Same mapping as `RecordReader::zoneOf`.
    const Calendar& tz = read.zone == ReadZone::utc ? zones.utc() : read.zone == ReadZone::tzid ? tzidZone : defaultTZ;
    values.push_back(
        TimeValue{read.date, read.isDate, tz, read.isDate ? std::optional<std::int64_t>(read.day) : std::nullopt});
  }
  return values;
}

std::int64_t wholeSeconds(Date date) {
  double unix = std::trunc(date.toUnix());
  // NaN and values outside the 64-bit range give 0 rather than an undefined conversion.
  if (!(unix > -9.0e18 && unix < 9.0e18))
    return 0;
  return static_cast<std::int64_t>(unix);
}

void readTimeValues(std::string_view value, std::optional<std::string_view> tzid,
                    std::optional<std::string_view> valueType, const Calendar& defaultTZ, ZoneCache& zones,
                    std::vector<TimeRead>& out, Calendar* tzidZone) {
  out.clear();
  // VALUE=DATE reads even a date-time piece as a date and ignores its time of day.
  bool dateValued = valueType && equalsUpper(*valueType, "DATE");
  std::optional<Calendar> valueZone;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t comma = value.find(',', start);
    std::string_view piece =
        value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // When there is no comma, moving past the end stops the loop after this piece.
    start = comma == std::string_view::npos ? value.size() + 1 : comma + 1;
    piece = trimSpaces(piece);
    if (piece.empty() || piece.find('/') != std::string_view::npos)
      continue;
    std::optional<Parts> parts = components(piece);
    if (!parts)
      continue;
    TimeRead read;
    if (parts->isDateOnly || dateValued) {
      std::optional<Date> date = defaultTZ.checkedDate(parts->year, parts->month, parts->day);
      if (!date)
        continue;
      read.date = *date;
      read.isDate = true;
      read.day = daysFromCivil(parts->year, parts->month, parts->day);
      read.zone = ReadZone::defaultZone;
    } else {
      const Calendar* zone = &zones.utc();
      read.zone = ReadZone::utc;
      if (!parts->isUTC) {
        // The zone is looked up once, on the first non-UTC date-time, and later pieces reuse it.
        // With no TZID, `zones.zone` returns `defaultTZ`.
        if (!valueZone)
          valueZone = zones.zone(tzid, defaultTZ);
        zone = &*valueZone;
        read.zone = ReadZone::tzid;
      }
      std::optional<Date> date =
          zone->checkedDate(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second);
      if (!date)
        continue;
      read.date = *date;
    }
    out.push_back(read);
  }
  // Left untouched when every value was a date or in UTC.
  if (tzidZone && valueZone)
    *tzidZone = *valueZone;
}

}  // namespace pondrel::ics
