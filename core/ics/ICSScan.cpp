/*
 * Scans iCalendar text into unfolded content lines and property views, and reads date and
 * date-time values in their zones. LineReader takes physical lines straight from the text. When
 * continuation lines follow, it joins them into the caller's Arena, so each line it hands out is a
 * view that stays valid while both the text and the arena live. parseLine splits such a line into
 * name, parameter head and value without copying, and PropertyView::param searches the head on
 * demand. readTimeValues turns a property value into TimeRead entries, resolving its TZID at most
 * once per call through a ZoneCache that remembers every name's result, failures included.
 */
#include "core/ics/ICSScan.h"

#include "core/base/Text.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace pondrel::ICSParser::scan {

namespace {

bool isAsciiBlank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Smallest block the arena allocates; a joined line that outgrows it gets a block twice its needed
// size instead.
constexpr std::size_t kBlockSize = 64 * 1024;

// A name that cannot be a zone identifier is refused before it reaches the zone database,
// which would otherwise answer each distinct junk name with an exception.
bool mayBeZoneIdentifier(std::string_view name) {
  // Only names of at most 64 bytes made of letters, digits and the characters / _ - + . get
  // through, so a name with a space or a colon is refused here.
  if (name.empty() || name.size() > 64)
    return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
              c == '-' || c == '+' || c == '.';
    if (!ok)
      return false;
  }
  return true;
}

std::optional<Calendar> knownZone(std::string_view name) {
  if (!mayBeZoneIdentifier(name))
    return std::nullopt;
  return Calendar::inZone(name);
}

}  // namespace

// Fast path: when both trimmed edges are ASCII, no Unicode separator can sit there and the view is
// returned without any allocation.
std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && isAsciiBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isAsciiBlank(text.back()))
    text.remove_suffix(1);
  if (text.empty())
    return text;
  if (static_cast<unsigned char>(text.front()) < 0x80 && static_cast<unsigned char>(text.back()) < 0x80)
    return text;
  // A non-ASCII edge may be a Unicode space separator. The trimmed text starts with a
  // character that is not one, so its first occurrence in the original is where it begins.
  std::string trimmed = text::trimmedSpaces(text);
  // Any trimmed text is a substring of the text, so the search finds it unless it is empty, which
  // yields an empty view.
  std::size_t at = text.find(trimmed);
  if (trimmed.empty() || at == std::string_view::npos)
    return text.substr(0, 0);
  return text.substr(at, trimmed.size());
}

bool equalsUpper(std::string_view text, std::string_view upperText) {
  if (text.size() != upperText.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (upper(text[i]) != upperText[i])
      return false;
  }
  return true;
}

// Keeps the in-progress line contiguous: a line that no longer fits moves to a fresh block, while
// the old block stays owned by blocks_ so earlier finished views remain valid.
void Arena::reserve(std::size_t extra) {
  std::size_t lineLength = used_ - lineStart_;
  if (block_ && used_ + extra <= capacity_)
    return;
  // For example, a 70,000-byte line in progress needing 10 more bytes gets max(65,536, 140,020) =
  // 140,020 bytes.
  std::size_t size = std::max(kBlockSize, 2 * (lineLength + extra));
  auto block = std::make_unique<char[]>(size);
  // Only the unfinished line moves; text before lineStart_ stays in the old block, and used_ and
  // lineStart_ are rebased to the new one.
  if (lineLength > 0)
    std::memcpy(block.get(), block_ + lineStart_, lineLength);
  block_ = block.get();
  blocks_.push_back(std::move(block));
  capacity_ = size;
  used_ = lineLength;
  lineStart_ = 0;
}

// A new text starts where the last finished one ended, so finished views are never overwritten.
void Arena::begin(std::string_view first) {
  lineStart_ = used_;
  append(first);
}

void Arena::append(std::string_view more) {
  reserve(more.size());
  if (!more.empty())
    std::memcpy(block_ + used_, more.data(), more.size());
  used_ += more.size();
}

// With no block allocated yet, nothing was ever appended, so the text is empty.
std::string_view Arena::finish() {
  if (!block_)
    return {};
  std::string_view line(block_ + lineStart_, used_ - lineStart_);
  lineStart_ = used_;
  return line;
}

LineReader::LineReader(std::string_view text, Arena& arena) : text_(text), arena_(arena) {
  // Drops a leading UTF-8 byte-order mark so it does not become part of the first property name.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF")
    text_.remove_prefix(3);
}

// Returns only non-empty lines, which lets next read following.front() without a check.
bool LineReader::nextPhysical(std::string_view& line) {
  // Every CR and LF ends a line; the empty lines this makes of CR LF are dropped anyway.
  const char* data = text_.data();
  std::size_t size = text_.size();
  while (pos_ < size) {
    const char* start = data + pos_;
    std::size_t rest = size - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', rest));
    std::size_t length = lf ? static_cast<std::size_t>(lf - start) : rest;
    if (const auto* cr = static_cast<const char*>(std::memchr(start, '\r', length)))
      length = static_cast<std::size_t>(cr - start);
    // Skips exactly one terminator. For "A\r\nB", "A" ends at the CR, the LF then gives a
    // zero-length line that the loop passes over, and "B" comes next.
    pos_ += length + 1;
    if (length > 0) {
      line = std::string_view(start, length);
      return true;
    }
  }
  return false;
}

// Reads one physical line ahead: a line that does not start with a blank is kept in pending_ and
// returned by the next call.
bool LineReader::next(std::string_view& line) {
  if (hasPending_) {
    line = pending_;
    hasPending_ = false;
  } else if (!nextPhysical(line)) {
    return false;
  }
  bool joined = false;
  std::string_view following;
  // Each following line that starts with a space or tab continues this one; its first blank is
  // dropped before appending.
  while (nextPhysical(following)) {
    if (!isAsciiBlank(following.front())) {
      pending_ = following;
      hasPending_ = true;
      break;
    }
    if (!joined) {
      arena_.begin(line);
      joined = true;
    }
    arena_.append(following.substr(1));
  }
  // Only folded lines are copied; an unfolded line remains a view into the text itself.
  if (joined)
    line = arena_.finish();
  return true;
}

// Example: "G.SUMMARY;LANGUAGE=en:Hi" gives head "G.SUMMARY;LANGUAGE=en", value "Hi" and name
// "SUMMARY". A line with no unquoted colon or an empty name gives none.
std::optional<PropertyView> parseLine(std::string_view line) {
  if (line.empty())
    return std::nullopt;
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  std::size_t firstSemicolon = std::string_view::npos;
  // Colons and semicolons inside double quotes belong to a parameter value, so they are passed
  // over.
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      if (c == ':') {
        colon = i;
        break;
      }
      if (c == ';' && firstSemicolon == std::string_view::npos)
        firstSemicolon = i;
    }
  }
  if (colon == std::string_view::npos)
    return std::nullopt;
  PropertyView view;
  view.head = line.substr(0, colon);
  view.value = line.substr(colon + 1);
  // The name ends at the first unquoted semicolon, or at the colon when there are no parameters;
  // everything up to the last dot is a group prefix.
  std::string_view name = trimSpaces(view.head.substr(0, std::min(firstSemicolon, colon)));
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
    name.remove_prefix(dot + 1);
  if (name.empty())
    return std::nullopt;
  view.name = name;
  return view;
}

// The first piece of the head is the property name and is skipped. Pieces without '=' are ignored,
// and a later match replaces an earlier one.
std::optional<std::string_view> PropertyView::param(std::string_view upperName) const {
  std::optional<std::string_view> found;
  bool first = true;
  forEachPiece(head, ';', [&](std::string_view piece) {
    if (first) {
      first = false;
      return;
    }
    std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos)
      return;
    if (!equalsUpper(trimSpaces(piece.substr(0, equals)), upperName))
      return;
    std::string_view value = trimSpaces(piece.substr(equals + 1));
    // One pair of surrounding double quotes is removed; quotes inside the value stay.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    found = value;
  });
  return found;
}

// Tries the name as given, then the windowsZones table keyed by the lowercased name, then the tail
// of a path-like name.
std::optional<Calendar> resolveZone(std::string_view name) {
  if (name.empty())
    return std::nullopt;
  if (auto zone = knownZone(name))
    return zone;
  const auto& windows = windowsZones();
  if (auto found = windows.find(text::lowercased(name)); found != windows.end()) {
    if (auto zone = knownZone(found->second))
      return zone;
  }
  if (name.front() != '/')
    return std::nullopt;
  // A vendor path such as /example.org/2024/America/New_York ends in an IANA name.
  std::vector<std::string_view> parts;
  // Empty segments from doubled or edge slashes are skipped, so "/x//Europe/Paris/" splits into x,
  // Europe, Paris.
  for (std::size_t start = 0; start < name.size();) {
    std::size_t slash = std::min(name.find('/', start), name.size());
    if (slash > start)
      parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  // A single segment such as "/UTC" cannot form a two-part candidate and yields none.
  if (parts.size() < 2)
    return std::nullopt;
  std::string candidate(parts[parts.size() - 2]);
  candidate += '/';
  candidate += parts.back();
  return knownZone(candidate);
}

// Table keys are views of the names passed in, so those texts must outlive the cache.
Calendar ZoneCache::zone(std::optional<std::string_view> name, const Calendar& fallback) {
  if (!name)
    return fallback;
  // Feeds name the same zone over and over; the last answer is checked before the table.
  if (last_ == known_.end() || last_->first != *name) {
    last_ = known_.find(*name);
    if (last_ == known_.end())
      last_ = known_.emplace(*name, resolveZone(trimSpaces(*name))).first;
  }
  return last_->second.value_or(fallback);
}

std::int64_t wholeSeconds(Date date) {
  double unix = std::trunc(date.toUnix());
  // The negated comparison also sends NaN to 0, and the bounds keep the cast inside the int64
  // range.
  if (!(unix > -9.0e18 && unix < 9.0e18))
    return 0;
  return static_cast<std::int64_t>(unix);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    // Rejects before multiplying: any value up to this bound can take ×10 + 9 without wrapping,
    // and larger ones exceed the int64 range anyway.
    if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
      return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (value > kMax + 1)
      return std::nullopt;
    // The minimum needs its own case, since negating 9,223,372,036,854,775,808 as int64 would
    // overflow.
    return value == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
  }
  if (value > kMax)
    return std::nullopt;
  return static_cast<std::int64_t>(value);
}

void readTimeValues(std::string_view value, std::optional<std::string_view> tzid,
                    std::optional<std::string_view> valueType, const Calendar& defaultTZ, ZoneCache& zones,
                    std::vector<TimeRead>& out, Calendar* tzidZone) {
  out.clear();
  bool dateValued = valueType && equalsUpper(*valueType, "DATE");
  std::optional<Calendar> valueZone;
  std::size_t start = 0;
  // The <= bound makes the piece after the last comma run too; an empty value yields a single
  // empty piece that is skipped.
  while (start <= value.size()) {
    std::size_t comma = value.find(',', start);
    std::string_view piece = value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    start = comma == std::string_view::npos ? value.size() + 1 : comma + 1;
    piece = trimSpaces(piece);
    // Period values (with '/') and pieces that fail to parse or give an invalid date are skipped
    // silently, without ending the loop.
    if (piece.empty() || piece.find('/') != std::string_view::npos)
      continue;
    std::optional<Parts> parts = components(piece);
    if (!parts)
      continue;
    TimeRead read;
    // With VALUE=DATE, a date-time piece keeps only its year, month and day.
    if (parts->isDateOnly || dateValued) {
      std::optional<Date> date = defaultTZ.checkedDate(parts->year, parts->month, parts->day);
      if (!date)
        continue;
      read.date = *date;
      read.isDate = true;
      read.day = daysFromCivil(parts->year, parts->month, parts->day);
      read.zone = ReadZone::defaultZone;
    } else {
      const Calendar* zone = &zones.utc();
      read.zone = ReadZone::utc;
      if (!parts->isUTC) {
        // The TZID zone is looked up once per call, on the first piece that is neither date-only
        // nor UTC; a missing or unresolved TZID falls back to defaultTZ.
        if (!valueZone)
          valueZone = zones.zone(tzid, defaultTZ);
        zone = &*valueZone;
        read.zone = ReadZone::tzid;
      }
      std::optional<Date> date =
          zone->checkedDate(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second);
      if (!date)
        continue;
      read.date = *date;
    }
    out.push_back(read);
  }
  // valueZone is set before the date check, so tzidZone can be filled even when every such piece
  // failed that check.
  if (tzidZone && valueZone)
    *tzidZone = *valueZone;
}

}  // namespace pondrel::ICSParser::scan
