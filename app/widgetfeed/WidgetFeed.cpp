#include "app/widgetfeed/WidgetFeed.h"

#include "app/theme/Theme.h"
#include "core/base/Text.h"
#include "widgetviews/WidgetFile.h"

#include <algorithm>

namespace pondrel {

WidgetFeed::WidgetFeed(std::optional<std::filesystem::path> file, std::function<Look()> look,
                       std::function<void()> reload, SaveReporting* reports)
    : file_(std::move(file)), look_(std::move(look)), reload_(std::move(reload)), reports_(reports) {}

WidgetSnapshot::Colors WidgetFeed::colors(Look look) {
  const Palette& palette = Theme::palette(look);
  return {palette.background, palette.accent, palette.highlight, palette.onAccent};
}

void WidgetFeed::update(const std::vector<const MeetingEvent*>& events, bool hasCalendarAccess,
                        std::optional<Date> pausedUntil, Date now) {
  if (!file_)
    return;
  // Only the few meetings the widget shows are copied: picked as the snapshot picks them (the
  // same test, the same stable order, the same count), so it keeps exactly these.
  std::vector<const MeetingEvent*> kept;
  for (const MeetingEvent* event : events)
    if (!event->isAllDay && !event->isReminder && event->end > now)
      kept.push_back(event);
  std::stable_sort(kept.begin(), kept.end(), [](const MeetingEvent* a, const MeetingEvent* b) {
    if (a->start != b->start)
      return a->start < b->start;
    return text::codePointLess(a->title, b->title);
  });
  if (kept.size() > static_cast<std::size_t>(WidgetSnapshot::maxMeetings))
    kept.resize(static_cast<std::size_t>(WidgetSnapshot::maxMeetings));
  std::vector<MeetingEvent> shown;
  shown.reserve(kept.size());
  for (const MeetingEvent* event : kept)
    shown.push_back(*event);

  Look look = look_ ? look_() : Look::ember;
  WidgetSnapshot snapshot = WidgetSnapshot::make(shown, hasCalendarAccess, pausedUntil, colors(look), now);
  // A clock set back leaves `now` before the last write; unchanged content then waits for
  // the full interval after that write rather than being rewritten at every refresh.
  if (last_ && snapshot.showsTheSame(*last_) && now - last_->writtenAt < rewriteAfterSeconds)
    return;
  bool changed = !last_ || !snapshot.showsTheSame(*last_);
  if (!report(reports_, *file_, WidgetFile::write(snapshot, file_)))
    return;
  last_ = std::move(snapshot);
  if (changed && reload_)
    reload_();
}

}  // namespace pondrel
