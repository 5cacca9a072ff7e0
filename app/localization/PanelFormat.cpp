/*
 * Builds the panel's date texts on top of TakeoverFormat. The time and when-line texts get the
 * locale's short weekday in front unless the date falls on today by the context's calendar. The
 * midnight count gives a pause that ends at the day change.
 */
#include "app/localization/PanelFormat.h"

#include "app/localization/TakeoverFormat.h"

#include <algorithm>
#include <cmath>

namespace pondrel::PanelFormat {

namespace {

constexpr long long kShortestPause = 60;

std::string withWeekdayUnlessToday(Date date, const std::string& text, const FormatContext& context) {
  if (context.calendar.isSameDay(date, context.now()))
    return text;
  return weekday(date, context) + " " + text;
}

}  // namespace

std::string weekday(Date date, const FormatContext& context) {
  // The calendar counts from Sunday = 1, Qt from Monday = 1.
  int sundayFirst = context.calendar.weekday(date);
  // Example: Sunday 1 gives (1+5)%7+1 = 7, Monday 2 gives 1 and Saturday 7 gives 6.
  int mondayFirst = (sundayFirst + 5) % 7 + 1;
  return FormatContext::timeLocale(context.locale).dayName(mondayFirst, QLocale::ShortFormat).toStdString();
}

std::string dayAndTime(Date date, const FormatContext& context) {
  return withWeekdayUnlessToday(date, TakeoverFormat::time(date, context), context);
}

std::string when(const MeetingEvent& event, const FormatContext& context) {
  return withWeekdayUnlessToday(event.start, TakeoverFormat::when(event, context), context);
}

long long secondsUntilMidnight(const FormatContext& context) {
  Date now = context.now();
  double seconds = context.calendar.startOfNextDay(now) - now;
  // A non-finite gap falls back to the 60-second floor. Clamping to 0…1e9 keeps the cast to long
  // long in range. The floor stops a near-zero gap, such as 0.4 s, from giving a zero pause.
  if (!std::isfinite(seconds))
    return kShortestPause;
  long long whole = static_cast<long long>(std::trunc(std::clamp(seconds, 0.0, 1e9)));
  return std::max(whole, kShortestPause);
}

}  // namespace pondrel::PanelFormat
