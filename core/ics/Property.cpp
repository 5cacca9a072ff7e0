/*
 * Splits one content line into name, parameters and value. parseLine finds the first colon outside
 * double quotes and the first unquoted semicolon before it, then cuts the name from the head and
 * drops a group prefix. param, params and toProperty all walk the head with forEachParam, so views
 * and owned copies read parameters by one rule. With SSE2 the scan runs sixteen bytes at a time
 * until a quote or a colon appears.
 */
#include "core/ics/Property.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pondrel::ics {

std::optional<PropertyView> parseLine(std::string_view line) {
  if (line.empty())
    return std::nullopt;
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  std::size_t firstSemicolon = std::string_view::npos;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Most heads hold no quote: their colon and first semicolon are found sixteen bytes at a
  // time, and only a quote sends the rest of the line to the byte loop below.
  const __m128i colonByte = _mm_set1_epi8(':');
  const __m128i quoteByte = _mm_set1_epi8('"');
  const __m128i semicolonByte = _mm_set1_epi8(';');
  for (; i + 16 <= line.size(); i += 16) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    auto colons = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, colonByte)));
    auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, quoteByte)));
    auto semicolons = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, semicolonByte)));
    // Only what lies before the first quote is certain.
    unsigned before = quotes ? (1u << __builtin_ctz(quotes)) - 1 : 0xFFFFu;
    colons &= before;
    if (colons)
      semicolons &= (1u << __builtin_ctz(colons)) - 1;
    semicolons &= before;
    // A semicolon found in an earlier chunk stays the first one.
    if (semicolons && firstSemicolon == std::string_view::npos)
      firstSemicolon = i + static_cast<std::size_t>(__builtin_ctz(semicolons));
    if (colons) {
      colon = i + static_cast<std::size_t>(__builtin_ctz(colons));
      break;
    }
    if (quotes) {
      // The byte loop starts at the quote itself with quoted still false, so the quote flips it
      // there as usual.
      i += static_cast<std::size_t>(__builtin_ctz(quotes));
      break;
    }
  }
  // Reached when the full chunks held no colon: for lines under sixteen bytes, for the tail of a
  // line, or after a quote.
  if (colon == std::string_view::npos)
#endif
    for (; i < line.size(); ++i) {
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
  // The name ends at the first semicolon or at the colon, whichever comes first.
  // "item1.EMAIL;TYPE=x:v" gives "item1.EMAIL", which is then cut after the last dot to "EMAIL".
  std::string_view name = trimSpaces(view.head.substr(0, std::min(firstSemicolon, colon)));
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
    name.remove_prefix(dot + 1);
  if (name.empty())
    return std::nullopt;
  view.name = name;
  return view;
}

std::optional<std::string_view> PropertyView::param(std::string_view upperName) const {
  // The name is cut at the first semicolon; a name that runs to the head's end has no
  // parameters after it.
  if (name.data() + name.size() == head.data() + head.size())
    return std::nullopt;
  std::optional<std::string_view> found;
  // Each match overwrites found, so the last parameter of that name wins.
  forEachParam(head, [&](std::string_view name, std::string_view value) {
    if (equalsUpper(name, upperName))
      found = value;
  });
  return found;
}

void PropertyView::params(std::string_view upperA, std::optional<std::string_view>& a, std::string_view upperB,
                          std::optional<std::string_view>& b) const {
  a.reset();
  b.reset();
  if (name.data() + name.size() == head.data() + head.size())
    return;
  // Each parameter is checked against both names. When upperA equals upperB, both outputs get the
  // same value.
  forEachParam(head, [&](std::string_view paramName, std::string_view value) {
    if (equalsUpper(paramName, upperA))
      a = value;
    if (equalsUpper(paramName, upperB))
      b = value;
  });
}

Property toProperty(const PropertyView& view) {
  Property property;
  property.name = upperAscii(view.name);
  property.value = std::string(view.value);
  forEachParam(view.head, [&](std::string_view name, std::string_view value) {
    // A repeated parameter name overwrites its map entry, so the map holds the last value.
    property.params[upperAscii(name)] = std::string(value);
  });
  return property;
}

std::optional<Property> Property::parse(std::string_view line) {
  std::optional<PropertyView> view = parseLine(line);
  if (!view)
    return std::nullopt;
  return toProperty(*view);
}

std::vector<std::string> Property::split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  // Each piece arrives as a view into text and is copied into an owned string.
  forEachPiece(text, separator, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

}  // namespace pondrel::ics
