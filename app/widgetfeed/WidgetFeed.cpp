#include "app/widgetfeed/WidgetFeed.h"

#include "app/theme/Theme.h"
#include "widgetviews/WidgetFile.h"

namespace pondrel {

WidgetFeed::WidgetFeed(std::optional<std::filesystem::path> file, std::function<Look()> look,
                       std::function<void()> reload)
    : file_(std::move(file)), look_(std::move(look)), reload_(std::move(reload)) {}

WidgetSnapshot::Colors WidgetFeed::colors(Look look) {
  const Palette& palette = Theme::palette(look);
  return {palette.background, palette.accent, palette.highlight, palette.onAccent};
}

void WidgetFeed::update(const std::vector<MeetingEvent>& events, bool hasCalendarAccess,
                        std::optional<Date> pausedUntil, Date now) {
  if (!file_)
    return;
  Look look = look_ ? look_() : Look::ember;
  WidgetSnapshot snapshot = WidgetSnapshot::make(events, hasCalendarAccess, pausedUntil, colors(look), now);
  // A clock set back leaves `now` before the last write; unchanged content then waits for
  // the full interval after that write rather than being rewritten at every refresh.
  if (last_ && snapshot.showsTheSame(*last_) && now - last_->writtenAt < rewriteAfterSeconds)
    return;
  bool changed = !last_ || !snapshot.showsTheSame(*last_);
  if (!WidgetFile::write(snapshot, file_))
    return;
  last_ = std::move(snapshot);
  if (changed && reload_)
    reload_();
}

}  // namespace pondrel
