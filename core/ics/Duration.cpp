/*
 * Parses an iCalendar DURATION into whole days plus seconds and refuses negative values.
 */
#include "core/ics/Duration.h"

#include "core/ics/ICSText.h"

#include <string>

namespace pondrel::ics {

std::optional<Duration> duration(std::string_view input) {
  std::string text = upperAscii(trimSpaces(input));
  std::string_view rest = text;
  if (rest.empty())
    return std::nullopt;
  // A leading '+' is skipped; '-' is refused, because only non-negative durations are read.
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
  // Digits collect until a unit letter closes them, and 'T' switches to hours, minutes and
  // seconds. Example: "P1DT2H30M" gives 1 day and 7200 + 1800 = 9000 seconds.
  for (char c : rest) {
    if (c == 'T') {
      timePart = true;
      continue;
    }
    if ((c >= '0' && c <= '9')) {
      buffer += c;
      continue;
    }
    if (buffer.empty())
      return std::nullopt;
    std::optional<std::int64_t> number = parseInteger(buffer);
    // Capping each number at 999999 keeps every unit product far from overflow.
    if (!number || *number > 999999)
      return std::nullopt;
    buffer.clear();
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
  // Digits with no unit after them, or no unit at all (as in "P" or "PT"), are refused.
  if (!buffer.empty() || !sawUnit)
    return std::nullopt;
  return result;
}

}  // namespace pondrel::ics
