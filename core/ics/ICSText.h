#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The small text rules of iCalendar content: blanks, letter case, integers and escapes.
namespace pondrel::ics {

/// Trims spaces and tabs (every Unicode space separator) without copying.
std::string_view trimSpaces(std::string_view text);

/// Whether `text` is `upper` (upper case) with ASCII letters in any case.
/// Inline, as the reader asks it of nearly every name on every line.
inline bool equalsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i])
      return false;
  }
  return true;
}

/// ASCII letters in upper case, other bytes as they are.
std::string upperAscii(std::string_view text);

/// A decimal integer with an optional sign; none for anything else or on overflow.
std::optional<std::int64_t> parseInteger(std::string_view text);

/// Resolves backslash escapes of a TEXT value ("\n" is a line break).
std::string unescape(std::string_view text);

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

}  // namespace pondrel::ics
