#include "core/planning/NextMeeting.h"

#include "core/base/Text.h"

namespace pondrel::NextMeeting {

namespace {

bool comesBefore(const MeetingEvent& a, const MeetingEvent& b) {
  if (a.start != b.start)
    return a.start < b.start;
  return text::codePointLess(a.title, b.title);
}

}  // namespace

std::optional<MeetingEvent> pick(const std::vector<MeetingEvent>& events, Date now) {
  const MeetingEvent* best = nullptr;
  for (const MeetingEvent& event : events) {
    if (event.isAllDay || event.isReminder || !event.start.isFinite() || !(event.end > now))
      continue;
    // Only a strictly better meeting replaces the best so far, so ties keep list order.
    if (!best || comesBefore(event, *best))
      best = &event;
  }
  if (!best)
    return std::nullopt;
  return *best;
}

}  // namespace pondrel::NextMeeting
