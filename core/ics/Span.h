#pragma once

#include <cstdint>

namespace pondrel::ics {

/// An event's length: fixed seconds for timed events, calendar days plus seconds for all-day
/// events (so they end at local midnight across daylight-saving changes).
struct Span {
  enum class Kind { seconds, days };
  Kind kind = Kind::seconds;
  double seconds = 0;
  std::int64_t days = 0;
  std::int64_t extraSeconds = 0;

  static Span ofSeconds(double value) { return Span{Kind::seconds, value, 0, 0}; }
  static Span ofDays(std::int64_t days, std::int64_t extraSeconds) { return Span{Kind::days, 0, days, extraSeconds}; }
  bool operator==(const Span&) const = default;
};

}  // namespace pondrel::ics
