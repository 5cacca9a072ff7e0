#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"

#include <QLocale>

#include <functional>

namespace pondrel {

/// What the time texts of the alert surfaces and the panel depend on besides their
/// arguments: the locale that writes times of day and weekday names, the time zone that
/// places instants in days, and the clock that says which day is today. Whoever builds a
/// view hands it one: the application the user's (`system()`), tests and picture jobs a
/// pinned one.
struct FormatContext {
  QLocale locale;
  Calendar calendar;
  std::function<Date()> clock;

  Date now() const { return clock ? clock() : Date{}; }

  /// A C or POSIX locale writes times like en_US, not in its bare 24-hour form with seconds.
  static QLocale timeLocale(const QLocale& locale);

  /// The user's time locale (LC_TIME and its fallbacks), the system's zone and clock, read
  /// afresh at each call so a change of zone shows at once.
  static FormatContext system();

  /// For an owner that builds views over time: asked again for each, so the system's zone
  /// is read afresh.
  using Source = std::function<FormatContext()>;
};

}  // namespace pondrel
