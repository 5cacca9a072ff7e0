/*
 * Finds http and https links in free text in one left-to-right pass. `next` looks for an "h" that
 * starts a scheme, checks the scheme with `schemeLength`, then extends the match over link
 * characters. Callers apply `withoutTrailingPunctuation` to a match as a separate step. Every
 * comparison is ASCII only, so a non-ASCII byte can never be part of a scheme and always ends a
 * link.
 */
#include "core/links/WebLinkScanner.h"

namespace pondrel::WebLinkScanner {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isLinkCharacter(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte <= 0x20 || byte >= 0x7F)
    return false;
  switch (c) {
  case '<':
  case '>':
  case '"':
  case '\'':
  case '`':
    return false;
  default:
    return true;
  }
}

bool isTrailingPunctuation(char c) {
  switch (c) {
  case '.':
  case ',':
  case ';':
  case ':':
  case '!':
  case '?':
  case ')':
  case ']':
  case '}':
  case '>':
  case '"':
  case '\'':
  case '*':
    return true;
  default:
    return false;
  }
}

// Length of "http://" or "https://" at `at` in any letter case, or 0.
std::size_t schemeLength(std::string_view text, std::size_t at) {
  static constexpr std::string_view kHttp = "http";
  // `next` only calls this with `at` below the text size, so the subtraction cannot wrap; fewer
  // than four bytes left means there is no scheme.
  if (text.size() - at < kHttp.size())
    return 0;
  for (std::size_t i = 0; i < kHttp.size(); ++i)
    if (asciiLower(text[at + i]) != kHttp[i])
      return 0;
  std::size_t length = kHttp.size();
  if (at + length < text.size() && asciiLower(text[at + length]) == 's')
    ++length;
  // `substr` cuts the count at the end of the text, so a tail shorter than three bytes fails the
  // comparison instead of reading past the end.
  if (text.substr(at + length, 3) != "://")
    return 0;
  return length + 3;
}

}  // namespace

std::optional<Match> next(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (asciiLower(text[at]) != 'h')
      continue;
    std::size_t scheme = schemeLength(text, at);
    if (scheme == 0)
      continue;
    std::size_t end = at + scheme;
    while (end < text.size() && isLinkCharacter(text[end]))
      ++end;
    if (end > at + scheme)
      return Match{at, end};
    // Nothing follows "://"; a later "http" may still start a link.
    at += scheme - 1;
  }
  return std::nullopt;
}

std::string_view withoutTrailingPunctuation(std::string_view text) {
  while (!text.empty() && isTrailingPunctuation(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace pondrel::WebLinkScanner
