#include "core/base/Calendar.h"

#include <date/tz.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace pondrel {

struct Calendar::Zone {
  const date::time_zone* tz;
  std::string name;
};

namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = date::sys_time<Seconds>;
using LocalSeconds = date::local_time<Seconds>;

// Instants far outside any calendar use are pinned so that arithmetic on them stays defined.
constexpr double kLimit = Calendar::kRangeSeconds;
// Outside input may name any year; anything beyond these is refused before the date library
// sees it (its year type is 16 bits), just outside kLimit.
constexpr std::int64_t kLimitYears = 15000;

SysSeconds toSys(Date date) {
  double unix = date.toUnix();
  if (std::isnan(unix))
    unix = 0;
  unix = std::clamp(unix, -kLimit, kLimit);
  return SysSeconds{Seconds{static_cast<long long>(std::floor(unix))}};
}

Date fromSys(SysSeconds sys) { return Date::fromUnix(static_cast<double>(sys.time_since_epoch().count())); }

/// A stretch of local time in one zone where a single UTC offset holds and no clock change
/// is near: a feed's times mostly fall in a few of these, and asking the zone database costs
/// a search of its transitions each time.
struct LocalStretch {
  const date::time_zone* zone = nullptr;
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::int64_t offset = 0;
};

// Kept clear of the stretch's ends by more than any clock change moves, so that no local
// time inside is skipped or repeated.
constexpr std::int64_t kStretchMargin = 3 * 86400;

Date fromLocal(const date::time_zone& zone, LocalSeconds local) {
  // Per thread, as calendars are read off the main thread as well.
  thread_local LocalStretch stretches[4];
  thread_local unsigned nextStretch = 0;
  std::int64_t seconds = local.time_since_epoch().count();
  for (const LocalStretch& stretch : stretches) {
    if (stretch.zone == &zone && seconds >= stretch.from && seconds < stretch.to)
      return fromSys(SysSeconds{Seconds{seconds - stretch.offset}});
  }
  // Subtracting the offset in force before the local time resolves all three cases at once:
  // a unique time, the earlier of a repeated time, and a skipped time moved forward by the gap.
  date::local_info info = zone.get_info(local);
  if (info.result == date::local_info::unique) {
    std::int64_t offset = info.first.offset.count();
    std::int64_t from = info.first.begin.time_since_epoch().count() + offset + kStretchMargin;
    std::int64_t to = info.first.end.time_since_epoch().count() + offset - kStretchMargin;
    if (from <= seconds && seconds < to) {
      stretches[nextStretch] = LocalStretch{&zone, from, to, offset};
      nextStretch = (nextStretch + 1) % std::size(stretches);
    }
  }
  return fromSys(SysSeconds{local.time_since_epoch() - info.first.offset});
}

// Known names are bounded by the zone database, unknown ones by this.
constexpr std::size_t kMaxUnknownNames = 1024;

/// The zone database's entry for a name, none for an unknown one. The database answers an
/// unknown name with an exception, which costs microseconds; feeds can name thousands of
/// distinct junk zones, so its sorted zone list is searched instead.
const date::time_zone* findZone(const std::string& name) {
  try {
    const auto& zones = date::get_tzdb().zones;
    auto at = std::lower_bound(zones.begin(), zones.end(), name,
                               [](const date::time_zone& zone, const std::string& key) { return zone.name() < key; });
    return at != zones.end() && at->name() == name ? &*at : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::shared_ptr<const Calendar::Zone> locate(std::string_view name) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Calendar::Zone>> cache;
  static std::size_t unknownCount = 0;
  std::lock_guard lock(mutex);
  std::string key(name);
  if (auto found = cache.find(key); found != cache.end())
    return found->second;
  std::shared_ptr<const Calendar::Zone> zone;
  if (const date::time_zone* tz = findZone(key)) {
    zone = std::make_shared<const Calendar::Zone>(Calendar::Zone{tz, key});
  } else {
    // Unknown names are remembered too, so a bad name costs one lookup; names come from
    // outside (calendar feeds), so how many are remembered is bounded.
    if (unknownCount >= kMaxUnknownNames)
      return nullptr;
    ++unknownCount;
  }
  cache.emplace(std::move(key), zone);
  return zone;
}

}  // namespace

std::optional<Calendar> Calendar::inZone(std::string_view ianaName) {
  if (auto zone = locate(ianaName))
    return Calendar(std::move(zone));
  return std::nullopt;
}

Calendar Calendar::utc() {
  if (auto zone = locate("UTC"))
    return Calendar(std::move(zone));
  return Calendar(locate("Etc/UTC"));
}

const std::string& Calendar::zoneName() const { return zone_->name; }

LocalDateTime Calendar::components(Date date) const {
  LocalSeconds local = zone_->tz->to_local(toSys(date));
  auto day = date::floor<date::days>(local);
  date::year_month_day ymd{day};
  date::hh_mm_ss<Seconds> time{local - day};
  LocalDateTime result;
  result.year = static_cast<int>(ymd.year());
  result.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  result.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  result.hour = static_cast<int>(time.hours().count());
  result.minute = static_cast<int>(time.minutes().count());
  result.second = static_cast<int>(time.seconds().count());
  result.weekday = static_cast<int>(date::weekday{day}.c_encoding()) + 1;
  return result;
}

int Calendar::utcOffsetSeconds(Date date) const {
  return static_cast<int>(zone_->tz->get_info(toSys(date)).offset.count());
}

Date Calendar::startOfDay(Date date) const {
  LocalSeconds local = zone_->tz->to_local(toSys(date));
  auto midnight = LocalSeconds{date::floor<date::days>(local)};
  // For a midnight skipped by a clock change this is the moment of the change itself.
  return fromSys(zone_->tz->to_sys(midnight, date::choose::earliest));
}

Date Calendar::startOfNextDay(Date date) const {
  LocalSeconds local = zone_->tz->to_local(toSys(date));
  auto midnight = LocalSeconds{date::floor<date::days>(local) + date::days{1}};
  return fromSys(zone_->tz->to_sys(midnight, date::choose::earliest));
}

Date Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
  auto firstOfMonth = date::year_month{date::year{year}, date::month{1}} + date::months{month - 1};
  LocalSeconds local = LocalSeconds{date::local_days{firstOfMonth / 1} + date::days{day - 1}} +
                       std::chrono::hours{hour} + std::chrono::minutes{minute} + Seconds{second};
  return fromLocal(*zone_->tz, local);
}

std::optional<Date> Calendar::checkedDate(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                                          std::int64_t minute, std::int64_t second) const {
  // Months carry into years first, so the year alone can be checked against the range.
  std::int64_t monthIndex = 0;
  if (__builtin_sub_overflow(month, 1, &monthIndex))
    return std::nullopt;
  std::int64_t yearCarry = monthIndex / 12 - (monthIndex % 12 < 0 ? 1 : 0);
  std::int64_t fullYear = 0;
  if (__builtin_add_overflow(year, yearCarry, &fullYear) || fullYear < -kLimitYears || fullYear > kLimitYears)
    return std::nullopt;
  auto month1 = static_cast<unsigned>(monthIndex - yearCarry * 12 + 1);
  std::int64_t days =
      date::local_days{date::year{static_cast<int>(fullYear)} / date::month{month1} / 1}.time_since_epoch().count();
  std::int64_t dayOffset = 0;
  std::int64_t total = 0;
  std::int64_t hourSeconds = 0;
  std::int64_t minuteSeconds = 0;
  bool overflow = __builtin_sub_overflow(day, 1, &dayOffset) || __builtin_add_overflow(days, dayOffset, &days) ||
                  __builtin_mul_overflow(days, 86400, &total) || __builtin_mul_overflow(hour, 3600, &hourSeconds) ||
                  __builtin_mul_overflow(minute, 60, &minuteSeconds) ||
                  __builtin_add_overflow(total, hourSeconds, &total) ||
                  __builtin_add_overflow(total, minuteSeconds, &total) || __builtin_add_overflow(total, second, &total);
  if (overflow || static_cast<double>(total) < -kLimit || static_cast<double>(total) > kLimit)
    return std::nullopt;
  return fromLocal(*zone_->tz, LocalSeconds{Seconds{total}});
}

Date Calendar::dateAtMinutes(Date day, int minutes) const {
  LocalDateTime parts = components(day);
  return date(parts.year, parts.month, parts.day, 0, minutes);
}

bool Calendar::isSameDay(Date a, Date b) const {
  LocalDateTime x = components(a);
  LocalDateTime y = components(b);
  return x.year == y.year && x.month == y.month && x.day == y.day;
}

}  // namespace pondrel
