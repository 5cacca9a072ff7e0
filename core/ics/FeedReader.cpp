/*
 * Reads a feed's events into compact records whose strings point into the feed text or into the
 * reader's own arena. With `keepProperties`, each event's parsed properties are kept alongside its
 * record. Without it, only the record is kept, and its texts are reread later from the event's
 * span of the feed text when that span can be located. When the span cannot be located, the texts
 * are copied once into the arena.
 */
#include "core/ics/FeedReader.h"

#include "core/ics/ICSComponent.h"
#include "core/ics/RecordReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace pondrel::ics {

FeedReader::FeedReader(std::string_view text, const Calendar& defaultTZ, bool keepProperties) : text_(text) {
  Arena lineArena;
  // Without kept properties, lines go to a temporary arena that is cleared after each event, so
  // joined lines do not pile up. With kept properties, lines must live as long as the reader.
  Arena& lines = keepProperties ? arena_ : lineArena;
  RecordReader reader(defaultTZ, arena_, keepProperties);
  forEachEvent(text, lines, [&](const std::vector<PropertyView>& block) {
    ViewProperties properties{block.data(), block.size()};
    std::optional<RawRecord> record = reader.read(properties);
    if (!record) {
      lineArena.clear();
      return;
    }
    if (keepProperties) {
      ranges_.emplace_back(properties_.size(), block.size());
      for (const PropertyView& property : block)
        properties_.push_back(property);
    } else {
      // The uid may point into the line arena that is about to be cleared, so it is copied unless
      // it already lies in the feed text.
      record->uid = kept(record->uid);
      // Texts are stored with the record only when no span offsets could be recorded; otherwise
      // `textsOf` rereads them.
      if (!locateBlock(*record, block)) {
        RecordTexts texts = readTexts(properties);
        for (TextRef* ref : {&texts.summary, &texts.description, &texts.location, &texts.url, &texts.organizer,
                             &texts.organizerEmailParam}) {
          if (*ref)
            ref->text = kept(ref->text);
        }
        record->texts = std::make_unique<RecordTexts>(texts);
      }
      lineArena.clear();
    }
    records_.push_back(std::move(*record));
  });
}

// Rereads the event's span with the same line and property parsing. Any joined lines land in
// `scratch`, so the result is valid only until scratch is cleared.
RecordTexts FeedReader::textsOf(const RawRecord& record, Arena& scratch) const {
  if (record.texts)
    return *record.texts;
  std::vector<PropertyView> own;
  LineReader reader(text_.substr(record.blockStart, record.blockLength), scratch);
  // The same nesting rule as the first read: components inside the event are skipped.
  std::int64_t depth = 0;
  std::string_view line;
  while (reader.next(line)) {
    std::optional<PropertyView> view = parseLine(line);
    if (!view)
      continue;
    // An unbalanced END never drives the depth below zero.
    if (view->is("BEGIN"))
      ++depth;
    else if (view->is("END"))
      depth = std::max<std::int64_t>(depth - 1, 0);
    else if (depth == 0)
      own.push_back(*view);
  }
  return readTexts(ViewProperties{own.data(), own.size()});
}

// A view that already lies in the feed text stays as it is; any other view is copied into the
// arena, which lives as long as the records.
std::string_view FeedReader::kept(std::string_view view) {
  if (view.empty() || inText(view))
    return view;
  arena_.begin(view);
  return arena_.finish();
}

bool FeedReader::locateBlock(RawRecord& record, const std::vector<PropertyView>& block) const {
  // Offsets are 32-bit, so a feed text longer than that keeps its texts instead.
  if (block.empty() || text_.size() > std::numeric_limits<std::uint32_t>::max())
    return false;
  std::string_view first = block.front().head;
  std::string_view last = block.back().value;
  // Both ends must lie in the feed text rather than in a joined line in an arena, and they must be
  // in order.
  if (!inText(first) || !inText(last) || last.data() + last.size() < first.data())
    return false;
  auto start = static_cast<std::size_t>(first.data() - text_.data());
  auto end = static_cast<std::size_t>(last.data() + last.size() - text_.data());
  // LineReader drops these three bytes at the start of any text it reads, so a reread of a span
  // that begins with them would differ.
  if (text_.substr(start, 3) == "\xEF\xBB\xBF")
    return false;
  record.blockStart = static_cast<std::uint32_t>(start);
  record.blockLength = static_cast<std::uint32_t>(end - start);
  return true;
}

}  // namespace pondrel::ics
