/*
 * Converts between proleptic Gregorian dates and day counts from 1970-01-01, using 400-year eras
 * of 146097 days and years that begin in March so the leap day falls last; `localDay` applies this
 * to an instant's date in a calendar's zone.
 */
#include "core/ics/CivilDate.h"

namespace pondrel::ics {

namespace {

// Rounds toward negative infinity, unlike `/`: floorDiv(-1, 400) is -1, so years before 0 fall in
// the previous era.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // January and February count as the last months of the previous year.
  y -= m <= 2 ? 1 : 0;
  std::int64_t era = floorDiv(y, 400);
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * ((m + 9) % 12) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 day 0: era 4 contributes 584388 days and doe is 135080, which sum
  // to 719468.
  return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t n) {
  std::int64_t z = n + 719468;
  std::int64_t era = floorDiv(z, 146097);
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return CivilDate{y, m, d};
}

std::int64_t localDay(Date date, const Calendar& calendar) {
  LocalDateTime local = calendar.components(date);
  return daysFromCivil(local.year, local.month, local.day);
}

}  // namespace pondrel::ics
