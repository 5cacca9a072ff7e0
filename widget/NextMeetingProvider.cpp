/*
 * Builds the entries the widget shows from a snapshot read through WidgetFile. The path overloads
 * only read the file and delegate. A timeline has one entry per change date from WidgetDisplay,
 * all in the same colours, and asks to be rebuilt 1800 seconds later.
 */
#include "widget/NextMeetingProvider.h"

#include "core/companion/WidgetDisplay.h"
#include "widgetviews/WidgetFile.h"

namespace pondrel {

namespace {

// No snapshot (missing or unreadable file) falls back to the ember colours.
WidgetSnapshot::Colors colorsOf(const std::optional<WidgetSnapshot>& snapshot) {
  return snapshot ? snapshot->colors : WidgetSnapshot::Colors::ember();
}

}  // namespace

NextMeetingProvider::Timeline NextMeetingProvider::timeline(const std::optional<std::filesystem::path>& file,
                                                            Date now) {
  return timeline(WidgetFile::read(file), now);
}

NextMeetingProvider::Timeline NextMeetingProvider::timeline(const std::optional<WidgetSnapshot>& snapshot, Date now) {
  Timeline result;
  WidgetSnapshot::Colors colors = colorsOf(snapshot);
  // changeDates gives at most maxEntries (40) dates.
  for (Date date : WidgetDisplay::changeDates(snapshot, now, maxEntries))
    result.entries.push_back({date, WidgetDisplay::at(date, snapshot), colors});
  // Example: now at 10:00 gives reloadAt 10:30, even when nothing in the file changes.
  result.reloadAt = now + reloadAfterSeconds;
  return result;
}

NextMeetingEntry NextMeetingProvider::entry(const std::optional<std::filesystem::path>& file, Date now) {
  return entry(WidgetFile::read(file), now);
}

NextMeetingEntry NextMeetingProvider::entry(const std::optional<WidgetSnapshot>& snapshot, Date now) {
  return {now, WidgetDisplay::at(now, snapshot), colorsOf(snapshot)};
}

NextMeetingEntry NextMeetingProvider::sample(Date at) {
  // s is twelve minutes after at, so the meetings start at +12, +72 and +192 minutes.
  Date s = at + 720;
  WidgetSnapshot::Meeting sync{"sample-1", "Weekly sync", s, s + 1800, "Zoom", std::nullopt, std::nullopt};
  WidgetSnapshot::Meeting review{"sample-2",   "Design review", s + 3600,    s + 7200,
                                 std::nullopt, std::nullopt,    std::nullopt};
  WidgetSnapshot::Meeting oneOnOne{"sample-3",   "1:1 with Priya", s + 10800,   s + 12600,
                                   std::nullopt, std::nullopt,     std::nullopt};
  return {at,
          WidgetDisplay::meetings(std::move(sync), false, true, {std::move(review), std::move(oneOnOne)}, std::nullopt),
          WidgetSnapshot::Colors::ember()};
}

}  // namespace pondrel
