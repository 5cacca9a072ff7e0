/*
 * Event-level entry points of the ics reader. `rawEvents` and `calendarName` scan the content
 * lines directly, and `parse` reads one property list through a `RecordReader`. `events` and
 * `eachEvent` read the text once into a `FeedReader` that drops properties, then hand it to
 * `meetingsOf` or `visitMeetings`. `occurrences` builds its reader with properties kept, so it can
 * rebuild each record's property list next to its occurrences.
 */
#include "core/ics/ICSEvents.h"

#include "core/base/Text.h"
#include "core/ics/ContentLines.h"
#include "core/ics/FeedMeetings.h"
#include "core/ics/FeedReader.h"
#include "core/ics/ICSComponent.h"
#include "core/ics/ICSText.h"
#include "core/ics/RecordExpansion.h"
#include "core/ics/RecordReader.h"

#include <limits>
#include <utility>

namespace pondrel::ics {

std::vector<std::vector<Property>> rawEvents(std::string_view text) {
  Arena arena;
  std::vector<std::vector<Property>> events;
  // Only top-level VEVENT blocks that are closed reach the callback; each view is copied into an
  // owned `Property`, because the views die with the arena.
  forEachEvent(text, arena, [&](const std::vector<PropertyView>& views) {
    std::vector<Property> properties;
    properties.reserve(views.size());
    for (const PropertyView& view : views)
      properties.push_back(toProperty(view));
    events.push_back(std::move(properties));
  });
  return events;
}

std::optional<std::string> calendarName(std::string_view text) {
  Arena arena;
  LineReader reader(text, arena);
  std::string_view line;
  while (reader.next(line)) {
    std::optional<PropertyView> view = parseLine(line);
    if (!view || !view->is("X-WR-CALNAME"))
      continue;
    // A value that is blank after unescaping and trimming is passed over, so a later X-WR-CALNAME
    // line can still supply the name.
    std::string name = text::trimmed(unescape(view->value));
    if (!name.empty())
      return name;
  }
  return std::nullopt;
}

std::optional<Parsed> parse(const std::vector<Property>& properties, const Calendar& defaultTZ) {
  Arena arena;
  RecordReader reader(defaultTZ, arena);
  std::optional<RawRecord> record = reader.read(OwnedProperties{properties});
  if (!record)
    return std::nullopt;
  return toParsed(*record, *record->texts);
}

std::vector<MeetingEvent> events(std::string_view text, const CalendarInfo& calendar, Date from, Date to,
                                 const Calendar& defaultTimeZone) {
  // An empty or reversed window returns nothing before any of the text is read.
  if (!(from < to))
    return {};
  return meetingsOf(FeedReader(text, defaultTimeZone, false), calendar, from, to);
}

void eachEvent(std::string_view text, const CalendarInfo& calendar, Date from, Date to, const Calendar& defaultTimeZone,
               const std::function<void(const MeetingEvent&)>& visit) {
  if (!(from < to))
    return;
  visitMeetings(
      FeedReader(text, defaultTimeZone, false), calendar, from, to, [](std::size_t) {}, visit);
}

std::vector<RecordOccurrences> occurrences(std::string_view text, Date from, Date to, const Calendar& defaultTimeZone) {
  std::vector<RecordOccurrences> result;
  if (!(from < to))
    return result;
  // True keeps every block's properties and texts, which `propertyRange`, `properties()` and
  // `*record.texts` below depend on.
  FeedReader feed(text, defaultTimeZone, true);
  // A sentinel that matches no record index, so the first occurrence always opens a new entry.
  std::size_t currentIndex = std::numeric_limits<std::size_t>::max();
  std::size_t total = 0;
  expand(feed.records(), from, to, [&](std::size_t index, Date start, Date end) {
    // The entry is built on a record's first occurrence, so a record that `expand` never reports
    // gets no entry at all.
    if (index != currentIndex) {
      const RawRecord& record = feed.records()[index];
      auto [first, count] = feed.propertyRange(index);
      std::vector<Property> properties;
      properties.reserve(count);
      for (std::size_t i = 0; i < count; ++i)
        properties.push_back(toProperty(feed.properties()[first + i]));
      result.push_back(RecordOccurrences{std::move(properties), toParsed(record, *record.texts), {}});
      currentIndex = index;
    }
    result.back().occurrences.push_back(Occurrence{start, end});
    return ++total;
  });
  return result;
}

}  // namespace pondrel::ics
