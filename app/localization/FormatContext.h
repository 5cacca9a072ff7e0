#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"

#include <QLocale>

#include <functional>
#include <memory>

namespace pondrel {

/// What the time texts of the alert surfaces and the panel depend on besides their
/// arguments: the locale that writes times of day and weekday names, the time zone that
/// places instants in days, and the clock that says which day is today. Tests and picture
/// jobs pin all three; the application uses the user's.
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

  /// The context in force: the innermost `Scope`'s, else `system()`.
  static FormatContext current();

  /// Makes a context current while the scope lives; scopes nest.
  class Scope {
  public:
    explicit Scope(FormatContext context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    std::unique_ptr<FormatContext> context_;
    const FormatContext* previous_;
  };
};

}  // namespace pondrel
