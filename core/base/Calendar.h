#pragma once

#include "core/base/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// The wall-clock reading of an instant in one time zone.
struct LocalDateTime {
  int year = 2001;
  int month = 1;    ///< 1 ... 12
  int day = 1;      ///< 1 ... 31
  int hour = 0;     ///< 0 ... 23
  int minute = 0;   ///< 0 ... 59
  int second = 0;   ///< 0 ... 59, whole seconds (fractions are dropped)
  int weekday = 2;  ///< 1 = Sunday ... 7 = Saturday
  bool operator==(const LocalDateTime&) const = default;
};

/// The Gregorian calendar in one time zone: the only place that turns instants into local
/// days and times. Planners receive it as an argument, so tests pin the zone explicitly and
/// never depend on the machine's. Cheap to copy (it refers to the shared zone database).
class Calendar {
public:
  /// The zone named by an IANA name such as "Europe/Berlin"; none for an unknown name.
  static std::optional<Calendar> inZone(std::string_view ianaName);
  /// Coordinated Universal Time.
  static Calendar utc();

  const std::string& zoneName() const;

  LocalDateTime components(Date date) const;
  int weekday(Date date) const { return components(date).weekday; }
  int hour(Date date) const { return components(date).hour; }
  int minute(Date date) const { return components(date).minute; }

  /// Offset of local time from UTC at `date`, in seconds.
  int utcOffsetSeconds(Date date) const;

  /// The first instant of the local day that holds `date` (midnight, or the first existing
  /// minute when a clock change skips midnight).
  Date startOfDay(Date date) const;
  /// The first instant of the following local day; a day of a spring-forward change is 23
  /// hours long, one of a fall-back change 25 hours.
  Date startOfNextDay(Date date) const;

  /// The instant of a local wall-clock time. A time skipped by a spring-forward change moves
  /// forward by the gap; a time that occurs twice takes the earlier instant. Out-of-range
  /// fields carry over (month 13 is January of the next year, minute 90 is 01:30).
  Date date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

  /// date() for fields read from outside input, which may be any 64-bit numbers: they carry
  /// over the same way, and the result is none when it would lie outside the calendar's range.
  std::optional<Date> checkedDate(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour = 0,
                                  std::int64_t minute = 0, std::int64_t second = 0) const;

  /// The instant `minutes` wall-clock minutes after the start of the local day holding `day`.
  Date dateAtMinutes(Date day, int minutes) const;

  /// Whether two instants fall on the same local day.
  bool isSameDay(Date a, Date b) const;

  bool operator==(const Calendar& other) const { return zone_ == other.zone_; }

  /// The calendar's range: instants up to this many seconds before or after 1970 (about the
  /// years -10700 to 14600, so every four-digit year). Instants beyond it are pinned to its ends.
  static constexpr double kRangeSeconds = 4e11;

  /// Opaque handle of a zone of the time-zone database.
  struct Zone;

private:
  explicit Calendar(std::shared_ptr<const Zone> zone) : zone_(std::move(zone)) {}
  std::shared_ptr<const Zone> zone_;
};

}  // namespace pondrel
