/*
 * Formats meeting times for the alert surfaces. time reads the local hour and minute through the
 * context's calendar and writes them in the locale's short format. timeRange joins two such times
 * after dropSharedMarker strips the marker the start shares with the end. countdown turns a target
 * into a phrase from whole seconds rounded up, and displayLocation filters the place line. The
 * marker logic works on UTF-32 text so QChar can classify each code point.
 */
#include "app/localization/TakeoverFormat.h"

#include "app/localization/L10n.h"
#include "core/base/Text.h"

#include <QChar>
#include <QString>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace pondrel::TakeoverFormat {

namespace {

/// A text around its numbers: what comes before the first number character, the run from
/// the first through the last one, and what follows.
struct Split {
  std::u32string prefix;
  std::u32string core;
  std::u32string suffix;
};

// Returns nullopt when there is no number code point. The backward scan always stops because the
// forward scan already found a number. Example: "10:00 AM" gives prefix "", core "10:00" and
// suffix " AM".
std::optional<Split> split(const std::u32string& text) {
  auto isNumber = [](char32_t c) { return QChar::isNumber(c); };
  std::size_t first = 0;
  while (first < text.size() && !isNumber(text[first]))
    ++first;
  if (first == text.size())
    return std::nullopt;
  std::size_t last = text.size() - 1;
  while (!isNumber(text[last]))
    --last;
  return Split{text.substr(0, first), text.substr(first, last - first + 1), text.substr(last + 1)};
}

bool hasLetter(const std::u32string& text) {
  for (char32_t c : text)
    if (QChar::isLetter(c))
      return true;
  return false;
}

std::string utf8(const std::u32string& text) { return QString::fromStdU32String(text).toStdString(); }

/// Keeps the countdown's arithmetic in range for targets absurdly far away.
constexpr double kLongestCountdown = 1e12;

// NaN counts as zero seconds, and the clamp keeps ceil and the cast within long long. ceil makes a
// started second whole: 4.2 s gives 5, and -0.5 s gives 0.
long long wholeSecondsUntil(Date target, Date now) {
  double seconds = target - now;
  if (std::isnan(seconds))
    return 0;
  seconds = std::clamp(seconds, -kLongestCountdown, kLongestCountdown);
  return static_cast<long long>(std::ceil(seconds));
}

std::string clock(long long seconds) {
  char buffer[48];
  long long hours = seconds / 3600;
  long long minutes = seconds / 60 % 60;
  long long rest = seconds % 60;
  // 307 s gives "5:07"; from 3600 on the hour field appears, so 3725 gives "1:02:05".
  if (seconds < 3600)
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", seconds / 60, rest);
  else
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", hours, minutes, rest);
  return buffer;
}

}  // namespace

std::string time(Date date, const FormatContext& context) {
  LocalDateTime local = context.calendar.components(date);
  QLocale locale = FormatContext::timeLocale(context.locale);
  return locale.toString(QTime(local.hour, local.minute), QLocale::ShortFormat).toStdString();
}

std::string timeRange(Date start, Date end, bool isAllDay, const FormatContext& context) {
  if (isAllDay)
    return L10n::text("All day");
  std::string endText = time(end, context);
  std::string startText = dropSharedMarker(time(start, context), endText);
  return L10n::format("%@ to %@", {startText, endText});
}

std::string when(const MeetingEvent& event, const FormatContext& context) {
  if (event.isReminder)
    return L10n::format("Due %@", {time(event.start, context)});
  return timeRange(event.start, event.end, event.isAllDay, context);
}

std::string countdown(Date target, Date now, bool isReminder) {
  long long seconds = wholeSecondsUntil(target, now);
  if (seconds >= 1)
    return L10n::format(isReminder ? "Due in %@" : "Starts in %@", {clock(seconds)});
  long long elapsed = -seconds;
  if (elapsed <= 29)
    return L10n::text(isReminder ? "Due now" : "Starting now");
  // Rounds to the nearest minute: 30 s gives 1 because 0.5 rounds away from zero. From 3570 s
  // (59.5 min) the result of 60 switches to the hour form, where 119 minutes still reads 1 hr.
  long long minutes = std::llround(static_cast<double>(elapsed) / 60.0);
  long long shown = std::max(minutes, 1LL);
  if (minutes <= 59)
    return L10n::format(isReminder ? "Due %lld min ago" : "Started %lld min ago", {shown});
  return L10n::format(isReminder ? "Due %lld hr ago" : "Started %lld hr ago", {shown / 60});
}

std::optional<std::string> displayLocation(const std::optional<std::string>& location) {
  if (!location)
    return std::nullopt;
  std::string trimmed = text::trimmed(*location);
  if (trimmed.empty())
    return std::nullopt;
  // A trimmed text containing a space is kept whole. Only a single-word http or https address,
  // checked case-insensitively, is dropped.
  if (trimmed.find(' ') != std::string::npos)
    return trimmed;
  std::string lower = text::lowercased(trimmed);
  if (lower.starts_with("http://") || lower.starts_with("https://"))
    return std::nullopt;
  return trimmed;
}

std::string dropSharedMarker(const std::string& start, const std::string& end) {
  auto startParts = split(QString::fromStdString(start).toStdU32String());
  auto endParts = split(QString::fromStdString(end).toStdU32String());
  if (!startParts || !endParts)
    return start;
  // The trailing marker is tried first. A marker must be non-empty, equal on both sides and hold a
  // letter, so "10:00" against "11:00" leaves the start unchanged.
  if (!startParts->suffix.empty() && startParts->suffix == endParts->suffix && hasLetter(startParts->suffix))
    return utf8(startParts->prefix + startParts->core);
  if (!startParts->prefix.empty() && startParts->prefix == endParts->prefix && hasLetter(startParts->prefix))
    return utf8(startParts->core + startParts->suffix);
  return start;
}

}  // namespace pondrel::TakeoverFormat
