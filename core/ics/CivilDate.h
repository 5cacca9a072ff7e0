#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"

#include <cstdint>

/// Day numbers of the proleptic Gregorian calendar, for date arithmetic without a zone.
namespace pondrel::ics {

/// A date of the proleptic Gregorian calendar.
struct CivilDate {
  std::int64_t y = 1970;
  int m = 1;
  int d = 1;
  bool operator==(const CivilDate&) const = default;
};

/// Days since 1970-01-01 of a proleptic Gregorian date; days past the month's end count on.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d);
CivilDate civilFromDays(std::int64_t n);
/// The day number of an instant's local date in the calendar's zone.
std::int64_t localDay(Date date, const Calendar& calendar);

}  // namespace pondrel::ics
