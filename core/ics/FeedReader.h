#pragma once

#include "core/base/Calendar.h"
#include "core/ics/BlockList.h"
#include "core/ics/ContentLines.h"
#include "core/ics/Property.h"
#include "core/ics/RawRecord.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace pondrel::ics {

/// One read of a feed into its records, which `expand` turns into occurrences.
class FeedReader {
public:
  /// With `keepProperties` every block's properties stay, and with them every record's
  /// texts; without, only what expansion needs stays, and the lines read for one block are
  /// dropped before the next.
  FeedReader(std::string_view text, const Calendar& defaultTZ, bool keepProperties);

  const BlockList<RawRecord>& records() const { return records_; }
  const BlockList<PropertyView>& properties() const { return properties_; }
  /// Where record `index`'s properties lie in `properties()`: first and count.
  std::pair<std::size_t, std::size_t> propertyRange(std::size_t index) const { return ranges_[index]; }

  /// A record's texts: those it kept, or read again from its block; views into the text or
  /// into `scratch`, valid until `scratch` is cleared.
  RecordTexts textsOf(const RawRecord& record, Arena& scratch) const;

private:
  bool inText(std::string_view view) const {
    return view.data() >= text_.data() && view.data() + view.size() <= text_.data() + text_.size();
  }
  /// A view that lives as long as the reader: into the text, or copied into the arena.
  std::string_view kept(std::string_view view);
  /// Notes where the block's own lines lie in the text, from its first property's line to
  /// its last one's end; false when that cannot be read again as it was (a folded first or
  /// last line, a range that would start with a byte-order mark, a text too long to point into).
  bool locateBlock(RawRecord& record, const std::vector<PropertyView>& block) const;

  std::string_view text_;
  Arena arena_;
  BlockList<RawRecord> records_;
  BlockList<PropertyView> properties_;
  std::vector<std::pair<std::size_t, std::size_t>> ranges_;
};

}  // namespace pondrel::ics
