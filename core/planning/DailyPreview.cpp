/*
 * Decides when the once-a-day preview shows and what it lists. isDue checks the setting, any
 * pause, the work day, the last shown day key and a grace window after the due time. content then
 * collects today's timed meetings that have not ended, sorts them by start and id, and lists up to
 * maxRows of them. nextWake reports the due time only while it is still ahead.
 */
#include "core/planning/DailyPreview.h"

#include "core/base/Text.h"

#include <algorithm>
#include <cstdio>

namespace pondrel::DailyPreview {

namespace {

constexpr const char* kUntitled = "Untitled meeting";

bool shownToday(const std::optional<std::string>& lastShownDay, Date now, const Calendar& calendar) {
  // Day keys compare as text, so the stored value must be exactly what dayKey produced.
  return lastShownDay && *lastShownDay == dayKey(now, calendar);
}

bool startsEarlier(const MeetingEvent* a, const MeetingEvent* b) {
  if (a->start != b->start)
    return a->start < b->start;
  return text::codePointLess(a->id, b->id);
}

}  // namespace

std::string Content::headline() const {
  if (count == 1)
    return "1 meeting today";
  return std::to_string(count) + " meetings today";
}

Content Content::withoutTitles() const { return Content{count, {}, 0, true}; }

std::string dayKey(Date date, const Calendar& calendar) {
  LocalDateTime local = calendar.components(date);
  char buffer[48];
  // Fields are zero-padded to four, two and two digits, so keys also sort in day order as text.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local.year, local.month, local.day);
  return buffer;
}

Date dueDate(const AlertSettings& settings, Date now, const Calendar& calendar) {
  // Worked: 480 preview minutes add 28800 s to the start of today.
  return calendar.startOfDay(now) + static_cast<double>(settings.dailyPreviewMinutes) * 60.0;
}

bool isDue(const AlertSettings& settings, Date now, const std::optional<std::string>& lastShownDay,
           const Calendar& calendar) {
  if (!settings.dailyPreviewEnabled || !now.isFinite())
    return false;
  // Only a pause that ends after now blocks the preview.
  if (settings.pausedUntil && *settings.pausedUntil > now)
    return false;
  // Only the day counts here, not the working time.
  if (settings.workingHoursEnabled && !settings.workDays.contains(calendar.weekday(now)))
    return false;
  if (shownToday(lastShownDay, now, calendar))
    return false;
  Date due = dueDate(settings, now, calendar);
  // Worked: a due time of 08:00 shows the preview from 08:00 through 11:00, the 10800 s grace, and
  // after that not at all that day.
  return due <= now && now <= due + lateGraceSeconds;
}

std::optional<Content> content(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                               const std::optional<std::string>& lastShownDay, const Calendar& calendar) {
  if (!isDue(settings, now, lastShownDay, calendar))
    return std::nullopt;
  Date today = calendar.startOfDay(now);
  Date tomorrow = calendar.startOfNextDay(now);
  // Mutes and handled alerts do not matter: a muted meeting is still on today's agenda.
  std::vector<const MeetingEvent*> left;
  for (const MeetingEvent& event : events) {
    if (event.isAllDay || event.isReminder || !event.start.isFinite() || !settings.includes(event))
      continue;
    // A meeting counts when it starts today and has not ended, so one under way is still listed;
    // one that began yesterday is not.
    if (event.start >= today && event.start < tomorrow && event.end > now)
      left.push_back(&event);
  }
  if (left.empty())
    return std::nullopt;
  std::stable_sort(left.begin(), left.end(), startsEarlier);

  Content result;
  result.count = static_cast<int>(left.size());
  // Worked: 8 meetings give 5 rows and a moreCount of 3.
  std::size_t rowCount = std::min<std::size_t>(left.size(), maxRows);
  for (std::size_t i = 0; i < rowCount; ++i)
    result.rows.push_back({left[i]->start, left[i]->title.empty() ? kUntitled : left[i]->title});
  result.moreCount = result.count - static_cast<int>(rowCount);
  return result;
}

std::optional<Date> nextWake(const AlertSettings& settings, Date now, const std::optional<std::string>& lastShownDay,
                             const Calendar& calendar) {
  if (!settings.dailyPreviewEnabled || !now.isFinite() || shownToday(lastShownDay, now, calendar))
    return std::nullopt;
  Date due = dueDate(settings, now, calendar);
  // Once the due time has passed, no wake is returned, even while the grace window is still open.
  if (due > now)
    return due;
  return std::nullopt;
}

}  // namespace pondrel::DailyPreview
