#include "core/ics/Rule.h"

#include "core/ics/CivilDate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pondrel::ics {

namespace {

// Local date arithmetic is limited to years the calendar can hold; anything beyond is
// simply not a day the expansion can reach.
constexpr std::int64_t kMaxYear = 14000;
constexpr std::int64_t kMaxDay = 366 * kMaxYear;

int weekdayOf(std::int64_t day) { return static_cast<int>(((day + 4) % 7 + 7) % 7); }

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(std::int64_t y, int m) {
  switch (m) {
  case 4:
  case 6:
  case 9:
  case 11:
    return 30;
  case 2:
    return isLeap(y) ? 29 : 28;
  default:
    return 31;
  }
}

std::int64_t periodSeconds(Freq freq) {
  switch (freq) {
  case Freq::daily:
    return 86400;
  case Freq::weekly:
    return 604800;
  case Freq::monthly:
    return 2678400;
  case Freq::yearly:
    return 31622400;
  }
  return 86400;
}

bool add(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_add_overflow(a, b, &out); }
bool multiply(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_mul_overflow(a, b, &out); }

/// The candidate days of one period (at most a year of them) without a heap allocation.
struct DayList {
  std::array<std::int64_t, 372> days{};
  std::size_t size = 0;
  void add(std::int64_t day) {
    if (size < days.size())
      days[size++] = day;
  }
};

class Expansion {
public:
  Expansion(const Rule& rule, const Calendar& cal) : rule_(rule), cal_(cal) {
    // The rule's lists may repeat items without limit; as sets they are small and fixed.
    for (const WeekdayNum& item : rule.byDay) {
      weekdays_ |= 1u << item.wd;
      if (item.ord)
        ordinals_.push_back(item);
      else
        plainWeekdays_ |= 1u << item.wd;
    }
    std::sort(ordinals_.begin(), ordinals_.end(),
              [](const WeekdayNum& a, const WeekdayNum& b) { return a.wd != b.wd ? a.wd < b.wd : *a.ord < *b.ord; });
    ordinals_.erase(std::unique(ordinals_.begin(), ordinals_.end()), ordinals_.end());
    for (int v : rule.byMonthDay) {
      if (v > 0)
        positiveMonthDays_ |= std::uint64_t{1} << v;
      else
        negativeMonthDays_ |= std::uint64_t{1} << -v;
    }
  }

  std::vector<Date> run(Date start, bool allDay, Date from, Date to, double span, std::int64_t& budget);

private:
  bool monthMatches(int month) const {
    return rule_.byMonth.empty() || std::find(rule_.byMonth.begin(), rule_.byMonth.end(), month) != rule_.byMonth.end();
  }
  bool weekdayMatches(std::int64_t day) const { return weekdays_ == 0 || (weekdays_ & (1u << weekdayOf(day))) != 0; }
  /// Whether BYMONTHDAY selects day `d` of a month of `length` days (-1 is the last day).
  bool monthDaySelected(int d, int length) const {
    return (positiveMonthDays_ & (std::uint64_t{1} << d)) != 0 ||
           (negativeMonthDays_ & (std::uint64_t{1} << (length + 1 - d))) != 0;
  }
  bool monthDayMatches(const CivilDate& civil) const {
    return rule_.byMonthDay.empty() || monthDaySelected(civil.d, daysInMonth(civil.y, civil.m));
  }
  void monthDays(std::int64_t y, int m, DayList& out) const;
  /// The candidate days of period `n` (already multiplied by the interval); false when the
  /// period cannot be represented or lies past `lastDay`.
  bool periodDays(std::int64_t n, std::int64_t lastDay, DayList& out) const;

  const Rule& rule_;
  const Calendar& cal_;
  unsigned weekdays_ = 0;
  /// BYDAY items without an ordinal as a set of weekdays, and those with one, each once.
  unsigned plainWeekdays_ = 0;
  std::vector<WeekdayNum> ordinals_;
  /// BYMONTHDAY as bit sets: bit v for a value v, bit -v for a negative value.
  std::uint64_t positiveMonthDays_ = 0;
  std::uint64_t negativeMonthDays_ = 0;
  std::int64_t startDay_ = 0;
  int startWeekday_ = 0;
  std::int64_t weekStart_ = 0;
  std::int64_t startYear_ = 0;
  int startDayOfMonth_ = 1;
  std::int64_t startMonthIndex_ = 0;
};

void Expansion::monthDays(std::int64_t y, int m, DayList& out) const {
  int length = daysInMonth(y, m);
  std::int64_t first = daysFromCivil(y, m, 1);
  std::array<bool, 32> selected{};
  if (!rule_.byMonthDay.empty()) {
    for (int day = 1; day <= length; ++day) {
      if (monthDaySelected(day, length) && weekdayMatches(first + day - 1))
        selected[static_cast<std::size_t>(day)] = true;
    }
  } else if (!rule_.byDay.empty()) {
    int firstWeekday = weekdayOf(first);
    auto countOf = [&](int wd) {
      int offset = (wd - firstWeekday + 7) % 7;  // the first day of the month with this weekday, 0-based
      return std::pair<int, int>(offset, (length - 1 - offset) / 7 + 1);
    };
    for (int wd = 0; wd < 7; ++wd) {
      if ((plainWeekdays_ & (1u << wd)) == 0)
        continue;
      auto [offset, count] = countOf(wd);
      for (int k = 0; k < count; ++k)
        selected[static_cast<std::size_t>(offset + 7 * k + 1)] = true;
    }
    for (const WeekdayNum& item : ordinals_) {
      auto [offset, count] = countOf(item.wd);
      int k = *item.ord > 0 ? *item.ord : count + *item.ord + 1;
      if (k >= 1 && k <= count)
        selected[static_cast<std::size_t>(offset + 7 * (k - 1) + 1)] = true;
    }
  } else if (startDayOfMonth_ <= length) {
    selected[static_cast<std::size_t>(startDayOfMonth_)] = true;
  }
  for (int day = 1; day <= length; ++day) {
    if (selected[static_cast<std::size_t>(day)])
      out.add(first + day - 1);
  }
}

bool Expansion::periodDays(std::int64_t n, std::int64_t lastDay, DayList& out) const {
  out.size = 0;
  switch (rule_.freq) {
  case Freq::daily: {
    std::int64_t day = 0;
    if (!add(startDay_, n, day) || day > lastDay)
      return false;
    CivilDate civil = civilFromDays(day);
    if (monthMatches(civil.m) && weekdayMatches(day) && monthDayMatches(civil))
      out.add(day);
    return true;
  }
  case Freq::weekly: {
    std::int64_t offset = 0;
    std::int64_t first = 0;
    if (!multiply(n, 7, offset) || !add(weekStart_, offset, first) || first > lastDay)
      return false;
    for (std::int64_t day = first; day < first + 7; ++day) {
      bool dayMatches = weekdays_ == 0 ? weekdayOf(day) == startWeekday_ : weekdayMatches(day);
      if (!dayMatches)
        continue;
      CivilDate civil = civilFromDays(day);
      if (monthMatches(civil.m) && monthDayMatches(civil))
        out.add(day);
    }
    return true;
  }
  case Freq::monthly: {
    std::int64_t index = 0;
    if (!add(startMonthIndex_, n, index) || index > 12 * kMaxYear)
      return false;
    std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    int month = static_cast<int>(index - year * 12) + 1;
    if (daysFromCivil(year, month, 1) > lastDay)
      return false;
    if (monthMatches(month))
      monthDays(year, month, out);
    return true;
  }
  case Freq::yearly: {
    std::int64_t year = 0;
    if (!add(startYear_, n, year) || year > kMaxYear || daysFromCivil(year, 1, 1) > lastDay)
      return false;
    if (rule_.byMonth.empty()) {
      monthDays(year, static_cast<int>(civilFromDays(startDay_).m), out);
      return true;
    }
    for (int month : rule_.byMonth)
      monthDays(year, month, out);
    return true;
  }
  }
  return false;
}

std::vector<Date> Expansion::run(Date start, bool allDay, Date from, Date to, double span, std::int64_t& budget) {
  std::vector<Date> result;
  if (!(std::fabs(start.toUnix()) < Calendar::kRangeSeconds))
    return result;
  LocalDateTime local = cal_.components(start);
  int hour = allDay ? 0 : local.hour;
  int minute = allDay ? 0 : local.minute;
  int second = allDay ? 0 : local.second;
  startDay_ = daysFromCivil(local.year, local.month, local.day);
  startYear_ = local.year;
  startDayOfMonth_ = local.day;
  startMonthIndex_ = static_cast<std::int64_t>(local.year) * 12 + local.month - 1;
  startWeekday_ = weekdayOf(startDay_);
  weekStart_ = startDay_ - ((startWeekday_ - rule_.wkst + 7) % 7);

  if (!(span >= 0))
    span = 0;
  Date widenedFrom = from - 86400 - std::min(span, 2 * Calendar::kRangeSeconds);
  std::int64_t lastDay = localDay(to, cal_) + 1;
  std::int64_t firstDay = localDay(widenedFrom, cal_) - 2;

  // Without COUNT nothing before the window needs counting, so a series that began long ago
  // starts two periods before the widened window instead of at its first start.
  std::int64_t firstPeriod = 0;
  if (!rule_.count && widenedFrom > start) {
    double elapsed = widenedFrom - start;
    double periods = elapsed / (static_cast<double>(periodSeconds(rule_.freq)) * static_cast<double>(rule_.interval));
    auto k = static_cast<std::int64_t>(std::min(periods, 1e9));
    firstPeriod = std::max<std::int64_t>(0, k - 2);
  }

  std::int64_t produced = 0;
  DayList days;
  for (std::int64_t p = firstPeriod; p < firstPeriod + kMaxPeriodsPerRule; ++p) {
    if (budget <= 0)
      break;
    --budget;
    std::int64_t n = 0;
    if (!multiply(p, rule_.interval, n) || !periodDays(n, lastDay, days))
      break;
    // A period may hold a year of candidate days, so each of them spends budget too.
    budget -= static_cast<std::int64_t>(days.size);
    for (std::size_t i = 0; i < days.size; ++i) {
      std::int64_t day = days.days[i];
      if (day < startDay_)
        continue;
      if (day < firstDay) {
        ++produced;
        if (rule_.count && produced > *rule_.count)
          return result;
        continue;
      }
      if (day > kMaxDay || day < -kMaxDay)
        continue;
      CivilDate civil = civilFromDays(day);
      std::optional<Date> instant = cal_.checkedDate(civil.y, civil.m, civil.d, hour, minute, second);
      if (!instant)
        continue;
      if (rule_.until && *instant > *rule_.until)
        return result;
      if (rule_.count && produced + 1 > *rule_.count)
        return result;
      ++produced;
      if (*instant >= to)
        return result;
      result.push_back(*instant);
      if (result.size() >= kMaxInstantsPerRule)
        return result;
    }
  }
  return result;
}

}  // namespace

std::vector<Date> generate(const Rule& rule, Date start, bool allDay, const Calendar& cal, Date from, Date to,
                           double span, std::int64_t& periodBudget) {
  return Expansion(rule, cal).run(start, allDay, from, to, span, periodBudget);
}

std::vector<Date> generate(const Rule& rule, Date start, bool allDay, const Calendar& cal, Date from, Date to,
                           double span) {
  // One rule alone is bounded by its own period and instant caps.
  std::int64_t budget = std::numeric_limits<std::int64_t>::max();
  return generate(rule, start, allDay, cal, from, to, span, budget);
}

}  // namespace pondrel::ics
