/*
 * Parses RRULE text into a `Rule`. `splitRule` cuts the text into semicolon-separated NAME=VALUE
 * pieces, keeps the supported ones in optional slots and flags the unsupported BY parts.
 * `Rule::parse` then reads each part that is present with a small helper, and refuses the whole
 * rule when any present part gives nothing usable. Part names, frequencies and weekday codes are
 * matched without regard to case through `equalsUpper`. Comma lists are walked by `forEachItem`,
 * which drops blank items.
 */
#include "core/ics/Rule.h"

#include "core/ics/CivilDate.h"
#include "core/ics/ICSText.h"
#include "core/ics/TimeValue.h"

#include <algorithm>
#include <array>

namespace pondrel::ics {

namespace {

// `weekdayCode` returns this sentinel for a code that is not a weekday.
constexpr int kWeekdayUnknown = -1;

int weekdayCode(std::string_view code) {
  // The index is the weekday number, 0 = Sunday, matching `WeekdayNum::wd` and `Rule::wkst`.
  static constexpr std::array<std::string_view, 7> kCodes{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  for (int i = 0; i < 7; ++i) {
    if (equalsUpper(code, kCodes[static_cast<std::size_t>(i)]))
      return i;
  }
  return kWeekdayUnknown;
}

template <typename Visit>
void forEachItem(std::string_view list, Visit visit) {
  std::size_t start = 0;
  // Using `<=` lets the item after the last comma run too; blank items are skipped, so "MO,,TU,"
  // visits only MO and TU.
  while (start <= list.size()) {
    // `find` gives npos after the last comma; clamping it to the size ends the final item at the
    // end of the text.
    std::size_t comma = std::min(list.find(',', start), list.size());
    std::string_view item = trimSpaces(list.substr(start, comma - start));
    if (!item.empty())
      visit(item);
    start = comma + 1;
  }
}

struct RuleParts {
  // A part named twice keeps its last value, because each match overwrites the slot.
  std::optional<std::string_view> freq, interval, count, until, byDay, byMonthDay, byMonth, wkst;
  bool unsupported = false;
};

RuleParts splitRule(std::string_view text) {
  RuleParts parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t semicolon = std::min(text.find(';', start), text.size());
    std::string_view piece = text.substr(start, semicolon - start);
    start = semicolon + 1;
    std::size_t equals = piece.find('=');
    // A piece with no '=' is ignored rather than failing the rule.
    if (piece.empty() || equals == std::string_view::npos)
      continue;
    std::string_view name = trimSpaces(piece.substr(0, equals));
    std::string_view value = trimSpaces(piece.substr(equals + 1));
    // Any of these names marks the rule unsupported, so "FREQ=MONTHLY;BYSETPOS=-1" parses to none.
    static constexpr std::array<std::string_view, 6> kUnsupported{"BYSETPOS", "BYWEEKNO", "BYYEARDAY",
                                                                  "BYHOUR",   "BYMINUTE", "BYSECOND"};
    for (std::string_view unsupported : kUnsupported) {
      if (equalsUpper(name, unsupported))
        parts.unsupported = true;
    }
    if (equalsUpper(name, "FREQ"))
      parts.freq = value;
    else if (equalsUpper(name, "INTERVAL"))
      parts.interval = value;
    else if (equalsUpper(name, "COUNT"))
      parts.count = value;
    else if (equalsUpper(name, "UNTIL"))
      parts.until = value;
    else if (equalsUpper(name, "BYDAY"))
      parts.byDay = value;
    else if (equalsUpper(name, "BYMONTHDAY"))
      parts.byMonthDay = value;
    else if (equalsUpper(name, "BYMONTH"))
      parts.byMonth = value;
    else if (equalsUpper(name, "WKST"))
      parts.wkst = value;
  }
  return parts;
}

std::optional<Freq> readFreq(std::string_view value) {
  if (equalsUpper(value, "DAILY"))
    return Freq::daily;
  if (equalsUpper(value, "WEEKLY"))
    return Freq::weekly;
  if (equalsUpper(value, "MONTHLY"))
    return Freq::monthly;
  if (equalsUpper(value, "YEARLY"))
    return Freq::yearly;
  return std::nullopt;
}

// Reads with no TZID, so a date-time without 'Z' is taken in `tz`; only the first readable value
// is used.
std::optional<Date> readUntil(std::string_view value, const Calendar& tz) {
  ZoneCache zones;
  std::vector<TimeRead> reads;
  readTimeValues(value, std::nullopt, std::nullopt, tz, zones, reads);
  if (reads.empty())
    return std::nullopt;
  const TimeRead& first = reads.front();
  if (!first.isDate)
    return first.date;
  // A date stands for the whole day: its last second in the rule's zone.
  CivilDate civil = civilFromDays(first.day);
  // If the next day cannot be built, the fallback is one second before the date's own start.
  if (auto next = tz.checkedDate(civil.y, civil.m, civil.d + 1))
    return *next - 1;
  return first.date - 1;
}

// The last two characters name the weekday and the rest is the ordinal: "-1FR" gives (-1, 5) and
// "MO" gives (none, 1). Bad items are dropped one by one.
std::vector<WeekdayNum> readByDay(std::string_view value) {
  std::vector<WeekdayNum> items;
  forEachItem(value, [&](std::string_view item) {
    if (item.size() < 2)
      return;
    int wd = weekdayCode(item.substr(item.size() - 2));
    if (wd == kWeekdayUnknown)
      return;
    std::string_view prefix = item.substr(0, item.size() - 2);
    if (prefix.empty()) {
      items.push_back(WeekdayNum{std::nullopt, wd});
      return;
    }
    std::optional<std::int64_t> ord = parseInteger(prefix);
    if (!ord || *ord == 0 || *ord < -53 || *ord > 53)
      return;
    items.push_back(WeekdayNum{static_cast<int>(*ord), wd});
  });
  return items;
}

// Keeps the values in [low, high] and drops unreadable ones; zero is dropped unless `allowZero`.
std::vector<int> readIntegers(std::string_view value, std::int64_t low, std::int64_t high, bool allowZero) {
  std::vector<int> items;
  forEachItem(value, [&](std::string_view item) {
    std::optional<std::int64_t> number = parseInteger(item);
    if (!number || *number < low || *number > high || (!allowZero && *number == 0))
      return;
    items.push_back(static_cast<int>(*number));
  });
  return items;
}

}  // namespace

// Uses the same numbering as `weekdayCode`.
const std::map<std::string, int>& Rule::weekdayCodes() {
  static const std::map<std::string, int> table{{"SU", 0}, {"MO", 1}, {"TU", 2}, {"WE", 3},
                                                {"TH", 4}, {"FR", 5}, {"SA", 6}};
  return table;
}

std::optional<Rule> Rule::parse(std::string_view text, const Calendar& tz, const Calendar& /*defaultTZ*/) {
  RuleParts parts = splitRule(text);
  if (parts.unsupported || !parts.freq)
    return std::nullopt;
  Rule rule;
  std::optional<Freq> freq = readFreq(*parts.freq);
  if (!freq)
    return std::nullopt;
  rule.freq = *freq;
  if (parts.interval) {
    std::optional<std::int64_t> interval = parseInteger(*parts.interval);
    if (!interval)
      return std::nullopt;
    // An INTERVAL of 0 or below counts as 1.
    rule.interval = std::max<std::int64_t>(*interval, 1);
  }
  if (parts.count) {
    std::optional<std::int64_t> count = parseInteger(*parts.count);
    if (!count || *count < 1)
      return std::nullopt;
    rule.count = count;
  }
  if (parts.until) {
    rule.until = readUntil(*parts.until, tz);
    if (!rule.until)
      return std::nullopt;
  }
  if (parts.byDay) {
    rule.byDay = readByDay(*parts.byDay);
    // If every BYDAY item was dropped, the whole rule is refused.
    if (rule.byDay.empty())
      return std::nullopt;
  }
  if (parts.byMonthDay) {
    rule.byMonthDay = readIntegers(*parts.byMonthDay, -31, 31, false);
    if (rule.byMonthDay.empty())
      return std::nullopt;
  }
  if (parts.byMonth) {
    rule.byMonth = readIntegers(*parts.byMonth, 1, 12, false);
    if (rule.byMonth.empty())
      return std::nullopt;
    // A month named twice is still one month: duplicates would give a start twice and
    // count it twice against COUNT.
    std::sort(rule.byMonth.begin(), rule.byMonth.end());
    // `std::unique` needs the sort first, so equal months sit next to each other.
    rule.byMonth.erase(std::unique(rule.byMonth.begin(), rule.byMonth.end()), rule.byMonth.end());
  }
  if (parts.wkst) {
    int wd = weekdayCode(*parts.wkst);
    // An unknown WKST keeps the default of 1 (Monday).
    if (wd != kWeekdayUnknown)
      rule.wkst = wd;
  }
  // A YEARLY rule with BYDAY but no BYMONTH is refused, not expanded.
  if (rule.freq == Freq::yearly && !rule.byDay.empty() && rule.byMonth.empty())
    return std::nullopt;
  return rule;
}

}  // namespace pondrel::ics
