#pragma once

#include <cmath>
#include <compare>

namespace pondrel {

/// An instant, as seconds since 2001-01-01T00:00:00Z. This is exactly the number that the
/// settings, the state files and the core library's JSON forms store, so a Date round-trips
/// through them unchanged. Files shared with other programs (the agent inbox, the widget
/// file, the relay) count from 1970 instead; convert explicitly with fromUnix/toUnix.
struct Date {
  /// Seconds between 1970-01-01T00:00:00Z and 2001-01-01T00:00:00Z.
  static constexpr double kUnixOffset = 978307200.0;

  double sinceReference = 0;

  static constexpr Date fromUnix(double unixSeconds) { return Date{unixSeconds - kUnixOffset}; }
  constexpr double toUnix() const { return sinceReference + kUnixOffset; }

  /// Neither NaN nor infinite: an instant that time arithmetic and ordering can work with.
  bool isFinite() const { return std::isfinite(sinceReference); }

  constexpr Date operator+(double seconds) const { return Date{sinceReference + seconds}; }
  constexpr Date operator-(double seconds) const { return Date{sinceReference - seconds}; }
  constexpr Date& operator+=(double seconds) {
    sinceReference += seconds;
    return *this;
  }
  /// Seconds from `other` to this instant (positive when this one is later).
  constexpr double operator-(Date other) const { return sinceReference - other.sinceReference; }

  constexpr auto operator<=>(const Date&) const = default;
  constexpr bool operator==(const Date&) const = default;
};

}  // namespace pondrel
