#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Recurrence rules (RRULE) of the supported subset and the expansion of a rule into starts.
namespace pondrel::ics {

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

/// One rule walks at most this many periods and gives at most this many starts.
inline constexpr std::int64_t kMaxPeriodsPerRule = 200000;
inline constexpr std::size_t kMaxInstantsPerRule = 20000;
/// All rules of one feed together spend at most this much work (one unit for every period
/// walked and every candidate day looked at), so that a feed full of long counted series
/// cannot stall the reader; what was found before it ran out is kept.
inline constexpr std::int64_t kPeriodBudgetPerFeed = 10000000;

/// The start instants a rule gives around a window, ascending, all before `to`; some may lie
/// before `from`. `span` is the event's length in seconds.
std::vector<Date> generate(const Rule& rule, Date start, bool allDay, const Calendar& cal, Date from, Date to,
                           double span);

/// Expansion with a budget of work shared by every rule of one read (see kPeriodBudgetPerFeed).
std::vector<Date> generate(const Rule& rule, Date start, bool allDay, const Calendar& cal, Date from, Date to,
                           double span, std::int64_t& periodBudget);

}  // namespace pondrel::ics
