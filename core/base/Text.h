#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Unicode-correct text helpers. All texts are UTF-8; invalid bytes are treated as U+FFFD.
/// Lengths and cuts count user-perceived characters (extended grapheme clusters), never bytes
/// or code points, so an emoji with a skin-tone modifier or a flag is one character.
namespace pondrel::text {

/// Number of user-perceived characters.
std::size_t characterCount(std::string_view text);

/// The first `count` user-perceived characters (the whole text when it is shorter).
std::string prefix(std::string_view text, std::size_t count);

/// The text when it has at most `limit` characters; otherwise its first `limit - 1`
/// characters followed by "…", so the result is `limit` characters long.
std::string truncated(std::string_view text, std::size_t limit);

/// The text when it has at most `limit` characters; otherwise its first `limit` characters
/// with white space and line breaks removed from their end, followed by "…". Unlike
/// `truncated`, the ellipsis comes on top of the limit (up to `limit + 1` characters).
std::string clipped(std::string_view text, std::size_t limit);

/// Trims Unicode white space and line breaks (the White_Space property) from both ends.
std::string trimmed(std::string_view text);
/// Trims only spaces and tabs (space separators and U+0009), keeping line breaks.
std::string trimmedSpaces(std::string_view text);

bool isBlank(std::string_view text);

/// Whether any character has the White_Space property (spaces, tabs, line breaks included).
bool containsWhiteSpace(std::string_view text);

/// The text cut at every line-break character (U+000A to U+000D, U+0085, U+2028, U+2029),
/// without the breaks; "\r\n" gives an empty piece between its two halves.
std::vector<std::string_view> splitLines(std::string_view text);

/// Whether `needle` occurs in `haystack`, ignoring letter case and diacritics, without any
/// locale-specific rule. An empty needle is found everywhere.
bool containsFolded(std::string_view haystack, std::string_view needle);

/// Case- and diacritic-folded form used by containsFolded; exposed for callers that compare
/// one needle against many texts.
std::string folded(std::string_view text);

/// Whether `needle` occurs in `haystack` when ASCII letters are compared without regard to
/// case; every other byte must match exactly. For protocol keywords in large texts: no copy
/// and no Unicode work.
bool containsAsciiCaseless(std::string_view haystack, std::string_view needle);

/// Lower-case form by the root locale's rules.
std::string lowercased(std::string_view text);
/// Upper-case form by the root locale's rules.
std::string uppercased(std::string_view text);

/// Canonical composition (NFC).
std::string nfc(std::string_view text);

/// Orders texts by the code points of their NFC forms: the tie-break of every id and key.
/// Returns <0, 0 or >0.
int compareCodePoints(std::string_view a, std::string_view b);
inline bool codePointLess(std::string_view a, std::string_view b) { return compareCodePoints(a, b) < 0; }

/// Whether the text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

/// The text with control characters (C0, DEL and C1) written as "\xNN" or "\u00NN", so outside
/// text printed to a terminal or a log cannot move the cursor or start an escape sequence.
/// Invalid UTF-8 becomes U+FFFD.
std::string escapedControls(std::string_view text);

}  // namespace pondrel::text
