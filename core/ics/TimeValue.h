#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/ics/Property.h"
#include "core/ics/TimeZoneID.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pondrel::ics {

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

/// Reads "YYYYMMDD", "YYYYMMDDTHHMMSS" or "YYYYMMDDTHHMMSSZ".
std::optional<Parts> components(std::string_view text);

/// The DATE and DATE-TIME values of one property (PERIOD values are skipped).
std::vector<TimeValue> timeValues(const Property& property, const Calendar& defaultTZ);

/// The zone a value was read in.
enum class ReadZone { defaultZone, utc, tzid };

/// One DATE or DATE-TIME value in its compact form.
struct TimeRead {
  Date date;
  bool isDate = false;
  std::int64_t day = 0;
  ReadZone zone = ReadZone::defaultZone;
};

/// Reads the values of one property into `out` (cleared first); `tzidZone`, when given,
/// receives the TZID's zone if some value was read in it.
void readTimeValues(std::string_view value, std::optional<std::string_view> tzid,
                    std::optional<std::string_view> valueType, const Calendar& defaultTZ, ZoneCache& zones,
                    std::vector<TimeRead>& out, Calendar* tzidZone = nullptr);

/// Whole seconds since 1970, the fraction dropped.
std::int64_t wholeSeconds(Date date);

}  // namespace pondrel::ics
