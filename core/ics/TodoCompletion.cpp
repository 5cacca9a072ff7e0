/*
 * Splits the text into content lines that keep their byte ranges, walks them with the component
 * reader's nesting rules to find the wanted top-level VTODO, and notes which of its own property
 * lines to drop and where new lines go. A second pass copies each kept line's original bytes
 * unchanged and writes the four new lines in at the chosen line, so folding, line ends and unknown
 * content pass through as they were. Lines that do not parse as properties are ignored by the walk
 * but still copied.
 */
#include "core/ics/TodoCompletion.h"

#include "core/base/Calendar.h"
#include "core/base/Text.h"
#include "core/ics/ICSComponent.h"
#include "core/ics/Property.h"

#include <cstdio>
#include <vector>

namespace pondrel::TodoCompletion {

namespace {

/// One content line as it lies in the text: where it starts and ends (its folded
/// continuations and its line end included), and its unfolded content.
struct Line {
  // Byte range of the whole content line in the text: `begin` is its first byte and `end` is just
  // past the line end of its last folded continuation.
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string content;
  std::string_view ending;
};

// Returns the index just past the next '\n', or the text's size when there is none, and reports
// the terminator through `ending`. For example, "A\r\nB" from 0 gives 3 with "\r\n", and from 3
// gives 4 with an empty ending.
std::size_t physicalEnd(std::string_view text, std::size_t from, std::string_view& ending) {
  std::size_t newline = text.find('\n', from);
  if (newline == std::string_view::npos) {
    ending = {};
    return text.size();
  }
  ending = (newline > from && text[newline - 1] == '\r') ? std::string_view("\r\n") : std::string_view("\n");
  return newline + 1;
}

std::string_view withoutEnding(std::string_view text, std::size_t begin, std::size_t end, std::string_view ending) {
  // Because the ending is empty when no newline was found, a final unterminated line keeps all of
  // its bytes.
  return text.substr(begin, end - begin - ending.size());
}

/// The content lines of a text with their places. A physical line that starts with a space
/// or a tab continues the line before it.
std::vector<Line> contentLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  // A leading three-byte marker is kept out of the first line's range; the final copy restores it
  // as the prefix before the first line.
  if (text.starts_with("\xEF\xBB\xBF"))
    at = 3;
  while (at < text.size()) {
    Line line;
    line.begin = at;
    std::string_view ending;
    std::size_t end = physicalEnd(text, at, ending);
    line.content = std::string(withoutEnding(text, at, end, ending));
    line.ending = ending;
    // A continuation is unfolded by appending it from `end + 1`, which skips exactly one leading
    // space or tab. `line.end` grows to cover it, so dropping a line also drops its continuations.
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) {
      std::string_view more;
      std::size_t next = physicalEnd(text, end, more);
      line.content.append(withoutEnding(text, end + 1, next, more));
      end = next;
    }
    line.end = end;
    lines.push_back(std::move(line));
    at = end;
  }
  return lines;
}

std::string upperTrimmed(std::string_view value) {
  std::string name = text::trimmedSpaces(value);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// Zero-padded fixed-width fields give the 16-character "YYYYMMDDTHHMMSSZ" form of the instant in
// UTC.
std::string utcStamp(Date now) {
  LocalDateTime t = Calendar::utc().components(now);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}

// These are the properties of the target that `complete` writes fresh, so their old lines are
// dropped.
bool isReplaced(const std::string& name) {
  return name == "STATUS" || name == "COMPLETED" || name == "PERCENT-COMPLETE" || name == "LAST-MODIFIED";
}

/// What the walk found of the wanted block.
struct Target {
  bool found = false;
  // Set at the target's own END line; the walk stops there.
  bool closed = false;
  // Set by any RRULE or RDATE directly in the target; such a block is refused.
  bool repeats = false;
  std::string uid;
  std::string_view ending;
  /// Content lines to drop, by index.
  std::vector<std::size_t> dropped;
  /// The content line before which the new lines go.
  std::size_t insertBefore = 0;
  // Set at the first nested BEGIN, so that the target's END does not move the insertion point
  // later.
  bool insertChosen = false;
};

}  // namespace

// A non-finite `now` could not be written as a stamp, so it is refused.
std::optional<std::string> complete(std::string_view text, std::size_t block, std::string_view uid, Date now) {
  if (!now.isFinite())
    return std::nullopt;
  std::vector<Line> lines = contentLines(text);
  // The same nesting rules as ICSComponent, so that block numbers agree with LocalTodo's.
  std::vector<std::string> open;
  // Counts BEGINs beyond kMaxDepth and everything nested under them. Their ENDs are consumed by
  // count without comparing names.
  std::size_t skipped = 0;
  // The outer VCALENDAR is never pushed, so a VTODO directly inside it sees an empty stack and is
  // counted. A VTODO inside another component is not counted.
  std::size_t todos = 0;
  bool inTarget = false;
  Target target;
  for (std::size_t i = 0; i < lines.size() && !target.closed; ++i) {
    std::optional<ics::Property> property = ics::Property::parse(lines[i].content);
    if (!property)
      continue;
    if (property->name == "BEGIN") {
      std::string name = upperTrimmed(property->value);
      if (skipped > 0 || open.size() >= ICSComponent::kMaxDepth) {
        ++skipped;
      } else if (!(open.empty() && name == "VCALENDAR")) {
        if (inTarget && !target.insertChosen) {
          target.insertBefore = i;
          target.insertChosen = true;
        }
        // The post-increment compares before counting, so `block` 0 picks the first top-level
        // VTODO.
        if (open.empty() && name == "VTODO" && todos++ == block) {
          inTarget = target.found = true;
          // The new lines copy the BEGIN line's terminator; a BEGIN with no newline after it falls
          // back to "\r\n".
          target.ending = lines[i].ending.empty() ? std::string_view("\r\n") : lines[i].ending;
        }
        open.push_back(std::move(name));
      }
      continue;
    }
    if (property->name == "END") {
      if (skipped > 0) {
        --skipped;
        continue;
      }
      // An END that does not close the innermost open component is ignored and leaves the nesting
      // as it is.
      if (open.empty() || open.back() != upperTrimmed(property->value))
        continue;
      open.pop_back();
      // The target is closed when its own END empties the stack. With no nested component seen,
      // the new lines go just before that END.
      if (inTarget && open.empty()) {
        if (!target.insertChosen)
          target.insertBefore = i;
        target.closed = true;
      }
      continue;
    }
    // Only properties directly inside the target (depth 1) count; lines of nested components such
    // as alarms are left alone.
    if (!inTarget || skipped > 0 || open.size() != 1)
      continue;
    // Only the first UID counts; later ones are neither read nor dropped.
    if (property->name == "UID" && target.uid.empty())
      target.uid = text::trimmedSpaces(property->value);
    else if (property->name == "RRULE" || property->name == "RDATE")
      target.repeats = true;
    else if (isReplaced(property->name))
      target.dropped.push_back(i);
  }
  // A block that is never closed is refused too. The UID must match exactly after trimming.
  if (!target.closed || target.repeats || target.uid != uid)
    return std::nullopt;

  std::string stamp = utcStamp(now);
  std::string added;
  auto add = [&](std::string_view first, std::string_view second = {}) {
    added.append(first).append(second).append(target.ending);
  };
  add("STATUS:COMPLETED");
  add("COMPLETED:", stamp);
  add("PERCENT-COMPLETE:100");
  add("LAST-MODIFIED:", stamp);
  std::string result;
  result.reserve(text.size() + added.size());
  result.append(text.substr(0, lines.empty() ? text.size() : lines.front().begin));
  std::size_t next = 0;
  // `dropped` was filled in walk order and is therefore ascending, so a single cursor `next` is
  // enough to match it.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == target.insertBefore)
      result.append(added);
    if (next < target.dropped.size() && target.dropped[next] == i) {
      ++next;
      continue;
    }
    result.append(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
  }
  return result;
}

}  // namespace pondrel::TodoCompletion
