/*
 * Holds the small iCalendar text helpers: blank trimming that avoids copies on the ASCII path,
 * ASCII upper-casing, checked decimal integer parsing and TEXT unescaping. They work on views and
 * keep no state.
 */
#include "core/ics/ICSText.h"

#include "core/base/Text.h"

#include <limits>

namespace pondrel::ics {

namespace {

bool isAsciiBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && isAsciiBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isAsciiBlank(text.back()))
    text.remove_suffix(1);
  if (text.empty())
    return text;
  // Both trimmed edges ASCII means no Unicode separator can remain there, so no copy is made.
  if (static_cast<unsigned char>(text.front()) < 0x80 && static_cast<unsigned char>(text.back()) < 0x80)
    return text;
  // A non-ASCII edge may be a Unicode space separator. The trimmed text starts with a
  // character that is not one, so its first occurrence in the original is where it begins.
  std::string trimmed = text::trimmedSpaces(text);
  // Any trimmed text is a substring of the text, so only an empty trim result gives the empty
  // view.
  std::size_t at = text.find(trimmed);
  if (trimmed.empty() || at == std::string_view::npos)
    return text.substr(0, 0);
  return text.substr(at, trimmed.size());
}

// Bytes of multi-byte UTF-8 characters are all ≥ 0x80 and pass through unchanged.
std::string upperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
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
    // Any value up to this bound survives ×10 + 9; anything larger is already beyond the int64
    // range.
    if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
      return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (value > kMax + 1)
      return std::nullopt;
    // The minimum is handled alone because negating 9,223,372,036,854,775,808 as int64 overflows.
    return value == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
  }
  if (value > kMax)
    return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// Without a backslash the text is copied as is. Otherwise "\n" or "\N" becomes a line break and
// any other escaped byte is kept literally, so "a\,b" becomes "a,b".
std::string unescape(std::string_view text) {
  if (text.find('\\') == std::string_view::npos)
    return std::string(text);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A trailing lone backslash is kept as written.
    if (c != '\\' || i + 1 == text.size()) {
      result += c;
      continue;
    }
    char next = text[++i];
    result += (next == 'n' || next == 'N') ? '\n' : next;
  }
  return result;
}

}  // namespace pondrel::ics
