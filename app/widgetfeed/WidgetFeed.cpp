#include "app/widgetfeed/WidgetFeed.h"

#include "app/theme/Theme.h"
#include "core/base/Text.h"
#include "widgetviews/WidgetFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace pondrel {

WidgetFeed::WidgetFeed(std::optional<std::filesystem::path> file, std::function<Look()> look,
                       std::function<void()> reload, SaveReporting* reports)
    : file_(std::move(file)), look_(std::move(look)), reload_(std::move(reload)), reports_(reports) {
  burstEnd_.setSingleShot(true);
  QObject::connect(&burstEnd_, &QTimer::timeout, [this] { writePending(); });
}

WidgetFeed::~WidgetFeed() { writePending(); }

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
  if (last_ && snapshot.showsTheSame(*last_) && now - last_->writtenAt < rewriteAfterSeconds) {
    // Back to what the file holds: a change waiting in the burst is undone.
    pending_.reset();
    burstEnd_.stop();
    return;
  }
  const double sinceWrite = last_ ? now - last_->writtenAt : rewriteAfterSeconds;
  if (sinceWrite >= 0 && sinceWrite < burstSeconds) {
    pending_ = std::move(snapshot);
    if (!burstEnd_.isActive())
      burstEnd_.start(std::chrono::milliseconds(static_cast<int>(std::ceil((burstSeconds - sinceWrite) * 1000))));
    return;
  }
  pending_.reset();
  burstEnd_.stop();
  write(std::move(snapshot));
}

void WidgetFeed::write(WidgetSnapshot snapshot) {
  bool changed = !last_ || !snapshot.showsTheSame(*last_);
  if (!report(reports_, *file_, WidgetFile::write(snapshot, file_)))
    return;
  last_ = std::move(snapshot);
  if (changed && reload_)
    reload_();
}

void WidgetFeed::writePending() {
  burstEnd_.stop();
  if (std::optional<WidgetSnapshot> snapshot = std::exchange(pending_, std::nullopt))
    write(std::move(*snapshot));
}

}  // namespace pondrel
