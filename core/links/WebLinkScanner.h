#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// Finds "http://" and "https://" links in free text in one left-to-right pass, without a
/// regular-expression engine, so that long notes never cost more than a walk over them.
namespace pondrel::WebLinkScanner {

/// Byte range of one link in the scanned text: [start, end).
struct Match {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const Match&) const = default;
};

/// The first link starting at or after `from`: "http", an optional "s" (any letter case),
/// "://" and one or more link characters. A link character is printable ASCII other than
/// < > " ' and `; white space, controls and any non-ASCII character end the link.
std::optional<Match> next(std::string_view text, std::size_t from);

/// The text without the closing marks that end a sentence or enclose a link:
/// . , ; : ! ? ) ] } > " ' and *.
std::string_view withoutTrailingPunctuation(std::string_view text);

}  // namespace pondrel::WebLinkScanner
