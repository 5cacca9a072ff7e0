#pragma once

#include "core/base/Calendar.h"
#include "core/ics/ICSParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The iCalendar reader's inner layer: one pass over the feed text that yields unfolded
/// lines and properties as views, without a heap allocation per line. Only folded lines are
/// copied, into an arena that lives as long as the scan.
namespace pondrel::ICSParser::scan {

/// Trims spaces and tabs (every Unicode space separator) without copying.
std::string_view trimSpaces(std::string_view text);

bool equalsUpper(std::string_view text, std::string_view upper);

/// Stable storage for joined lines and made-up texts; views into it stay valid until the
/// arena is destroyed.
class Arena {
public:
  /// Starts a text made of `first`; `append` adds to it, `finish` hands it out.
  void begin(std::string_view first);
  void append(std::string_view more);
  std::string_view finish();

private:
  void reserve(std::size_t extra);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t lineStart_ = 0;
};

/// Unfolded content lines of a text, one at a time.
class LineReader {
public:
  LineReader(std::string_view text, Arena& arena);
  bool next(std::string_view& line);

private:
  bool nextPhysical(std::string_view& line);
  std::string_view text_;
  std::size_t pos_ = 0;
  Arena& arena_;
  std::string_view pending_;
  bool hasPending_ = false;
};

/// A content line as views into the line.
struct PropertyView {
  /// Trimmed, group prefix removed, letter case as written.
  std::string_view name;
  /// The whole name-and-parameters part, for parameter lookups.
  std::string_view head;
  std::string_view value;

  bool is(std::string_view upperName) const { return equalsUpper(name, upperName); }
  /// The last parameter of this name (upper case), trimmed and unquoted.
  std::optional<std::string_view> param(std::string_view upperName) const;
};

std::optional<PropertyView> parseLine(std::string_view line);

Property toProperty(const PropertyView& view);

/// Reads the VEVENT blocks of a text in file order, calling `onEvent(const
/// std::vector<PropertyView>&)` with each complete block's own properties (those of nested
/// components such as alarms left out). Unterminated blocks are dropped.
template <typename OnEvent>
void forEachEvent(std::string_view text, Arena& arena, OnEvent onEvent) {
  LineReader reader(text, arena);
  std::vector<PropertyView> current;
  bool open = false;
  std::int64_t depth = 0;
  std::string_view line;
  while (reader.next(line)) {
    std::optional<PropertyView> view = parseLine(line);
    if (!view)
      continue;
    if (view->is("BEGIN")) {
      if (open) {
        ++depth;
      } else if (equalsUpper(trimSpaces(view->value), "VEVENT")) {
        open = true;
        current.clear();
      }
    } else if (view->is("END")) {
      if (!open)
        continue;
      if (depth > 0) {
        --depth;
      } else if (equalsUpper(trimSpaces(view->value), "VEVENT")) {
        onEvent(static_cast<const std::vector<PropertyView>&>(current));
        open = false;
      }
    } else if (open && depth == 0) {
      current.push_back(*view);
    }
  }
}

/// Calls `visit(std::string_view piece)` for every piece of `text` cut at `separator`
/// outside double quotes.
template <typename Visit>
void forEachPiece(std::string_view text, char separator, Visit visit) {
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"')
      quoted = !quoted;
    else if (c == separator && !quoted) {
      visit(text.substr(start, i - start));
      start = i + 1;
    }
  }
  visit(text.substr(start));
}

/// The zone a trimmed TZID names, if any.
std::optional<Calendar> resolveZone(std::string_view name);

/// Zones looked up by TZID during one read, so each distinct name costs one lookup.
class ZoneCache {
public:
  Calendar zone(std::optional<std::string_view> name, const Calendar& fallback);
  const Calendar& utc() const { return utc_; }

private:
  using Table = std::unordered_map<std::string_view, std::optional<Calendar>>;
  Table known_;
  Table::iterator last_ = known_.end();
  Calendar utc_ = Calendar::utc();
};

/// The zone a value was read in.
enum class ReadZone { defaultZone, utc, tzid };

/// One DATE or DATE-TIME value in its compact form.
struct TimeRead {
  Date date;
  bool isDate = false;
  std::int64_t day = 0;
  ReadZone zone = ReadZone::defaultZone;
};

/// Reads the values of one property into `out` (cleared first); `tzidZone`, when given,
/// receives the TZID's zone if some value was read in it.
void readTimeValues(std::string_view value, std::optional<std::string_view> tzid,
                    std::optional<std::string_view> valueType, const Calendar& defaultTZ, ZoneCache& zones,
                    std::vector<TimeRead>& out, Calendar* tzidZone = nullptr);

/// Whole seconds since 1970, the fraction dropped.
std::int64_t wholeSeconds(Date date);

std::optional<std::int64_t> parseInteger(std::string_view text);

/// Expansion with a budget of work shared by every rule of one read (see kPeriodBudgetPerFeed).
std::vector<Date> generate(const Rule& rule, Date start, bool allDay, const Calendar& cal, Date from, Date to,
                           double span, std::int64_t& periodBudget);

}  // namespace pondrel::ICSParser::scan
