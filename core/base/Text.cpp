/*
 * Implements the helpers declared in Text.h over UTF-8 byte views. Pure-ASCII input takes byte
 * loops that never touch ICU. Other input goes to ICU: character counts and cuts use a per-thread
 * character break iterator run over a UText that wraps the caller's bytes. Trimming, line
 * splitting, validation and escaping step through code points with U8_NEXT and U8_PREV. Case and
 * normal forms convert to icu::UnicodeString. characterBoundary is shared by prefix, truncated and
 * clipped, and trimWith by the three trimming functions.
 */
#include "core/base/Text.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace pondrel::text {

namespace {

// An empty text counts as ASCII, so it always takes the fast paths.
bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string toUtf8(const icu::UnicodeString& string) {
  std::string out;
  string.toUTF8String(out);
  return out;
}

icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// One break iterator per thread: creating one costs far more than a short text's walk.
icu::BreakIterator& characterBreaks() {
  // Built on first use in each thread with the root locale's grapheme rules, and kept until that
  // thread ends; callers borrow it and must not rely on its text between calls.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  }();
  return *iterator;
}

// Byte offset just after the first `count` characters, or npos when the text is shorter.
std::size_t characterBoundary(std::string_view text, std::size_t count) {
  // A count of 0 gives offset 0, not npos, so truncated and clipped treat any text as longer than
  // a limit of 0.
  if (count == 0)
    return 0;
  if (isAscii(text)) {
    // "\r\n" is one character; everything else in ASCII is one byte per character.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      // npos also comes back when the count-th character ends exactly at the end, so npos means
      // "at most `count` characters": for "abc", count 3 gives npos and count 2 gives 2.
      if (++seen == count)
        return i + 1 < text.size() ? i + 1 : std::string_view::npos;
    }
    return std::string_view::npos;
  }
  UErrorCode status = U_ZERO_ERROR;
  // The UText reads the bytes in place, so break offsets are byte offsets into `text`; if it
  // cannot be opened, callers see npos and keep the whole text.
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status))
    return std::string_view::npos;
  icu::BreakIterator& breaks = characterBreaks();
  breaks.setText(utext, status);
  std::size_t result = std::string_view::npos;
  std::size_t seen = 0;
  for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; end = breaks.next()) {
    if (++seen == count) {
      // Same rule as the ASCII loop: a boundary at the very end reports npos.
      if (static_cast<std::size_t>(end) < text.size())
        result = static_cast<std::size_t>(end);
      break;
    }
  }
  // Detaches the shared iterator before the UText is closed, so the thread's iterator is never
  // left pointing at freed text.
  breaks.setText(icu::UnicodeString());
  utext_close(utext);
  return result;
}

// Skips matching code points from the front (only when `atStart`), then from the back, never past
// the new start. Ill-formed bytes decode to a negative value that the predicates here do not
// match, so they stop trimming. The result is a copy.
template <typename IsTrimmed>
std::string trimWith(std::string_view text, IsTrimmed isTrimmed, bool atStart = true) {
  auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t start = 0;
  while (atStart && start < length) {
    int32_t next = start;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (!isTrimmed(c))
      break;
    start = next;
  }
  int32_t end = length;
  while (end > start) {
    int32_t previous = end;
    UChar32 c;
    U8_PREV(bytes, start, previous, c);
    if (!isTrimmed(c))
      break;
    end = previous;
  }
  return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

// Line breaks are not in the space-separator category, so they are kept.
bool isSpaceOrTab(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

// ICU owns this singleton, so it is never deleted here.
const icu::Normalizer2& nfcNormalizer() {
  UErrorCode status = U_ZERO_ERROR;
  return *icu::Normalizer2::getNFCInstance(status);
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  if (isAscii(text)) {
    // Each ASCII byte is one character except that "\r\n" counts once: "a\r\nb" gives 4 - 1 = 3.
    std::size_t count = text.size();
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '\r' && text[i + 1] == '\n')
        --count;
    return count;
  }
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  // A UText that cannot be opened counts as no characters.
  if (U_FAILURE(status))
    return 0;
  icu::BreakIterator& breaks = characterBreaks();
  breaks.setText(utext, status);
  std::size_t count = 0;
  // Each next() ends one cluster, so an empty text counts 0.
  while (breaks.next() != icu::BreakIterator::DONE)
    ++count;
  breaks.setText(icu::UnicodeString());
  utext_close(utext);
  return count;
}

std::string prefix(std::string_view text, std::size_t count) {
  std::size_t boundary = characterBoundary(text, count);
  return std::string(boundary == std::string_view::npos ? text : text.substr(0, boundary));
}

std::string truncated(std::string_view text, std::size_t limit) {
  // Unchanged when the text has at most `limit` characters. Otherwise, for "abcdef" with limit 4,
  // it keeps "abc" and adds "…", four characters in all.
  if (characterBoundary(text, limit) == std::string_view::npos)
    return std::string(text);
  if (limit == 0)
    return {};
  return prefix(text, limit - 1) + "\u2026";
}

std::string clipped(std::string_view text, std::size_t limit) {
  std::size_t boundary = characterBoundary(text, limit);
  // The empty check stops an empty text with limit 0 (boundary 0) from becoming a lone "…"; a
  // non-empty text with limit 0 still gives "…".
  if (text.empty() || boundary == std::string_view::npos)
    return std::string(text);
  auto isWhiteSpace = [](UChar32 c) { return u_isUWhiteSpace(c) != 0; };
  // "hello world" with limit 6 cuts to "hello ", drops the trailing space and gives "hello…";
  // leading white space is left alone.
  return trimWith(text.substr(0, boundary), isWhiteSpace, /*atStart=*/false) + "\u2026";
}

std::string trimmed(std::string_view text) {
  return trimWith(text, [](UChar32 c) { return u_isUWhiteSpace(c) != 0; });
}

std::string trimmedSpaces(std::string_view text) { return trimWith(text, isSpaceOrTab); }

// Empty text and text of only White_Space characters are both blank.
bool isBlank(std::string_view text) { return trimmed(text).empty(); }

bool containsWhiteSpace(std::string_view text) {
  auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // Ill-formed bytes give a negative code point, which never counts as white space.
    U8_NEXT(bytes, i, length, c);
    if (u_isUWhiteSpace(c))
      return true;
  }
  return false;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  // The pieces are views into `text`, so they are valid only while the caller's buffer lives.
  std::vector<std::string_view> lines;
  auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t lineStart = 0;
  for (int32_t i = 0; i < length;) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    bool isBreak = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    if (!isBreak)
      continue;
    lines.push_back(text.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(start - lineStart)));
    lineStart = i;
  }
  // The piece after the last break is always added: "a\nb\n" gives "a", "b", "" and an empty text
  // gives one empty piece.
  lines.push_back(text.substr(static_cast<std::size_t>(lineStart)));
  return lines;
}

// Decomposes to NFD, drops non-spacing marks, applies full case folding and recomposes to NFC, so
// "Élan" and "elan" fold alike.
std::string folded(std::string_view text) {
  // ASCII has no marks to strip and folds to its lower case: most titles skip ICU entirely.
  if (isAscii(text))
    return lowercased(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2& nfd = *icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString decomposed = nfd.normalize(fromUtf8(text), status);
  icu::UnicodeString stripped;
  for (int32_t i = 0; i < decomposed.length();) {
    UChar32 c = decomposed.char32At(i);
    i += U16_LENGTH(c);
    if (u_charType(c) != U_NON_SPACING_MARK)
      stripped.append(c);
  }
  // The default folding options leave out the Turkic dotted and dotless i rules, which keeps
  // folding independent of locale.
  stripped.foldCase(U_FOLD_CASE_DEFAULT);
  return toUtf8(nfcNormalizer().normalize(stripped, status));
}

bool containsFolded(std::string_view haystack, std::string_view needle) {
  if (needle.empty())
    return true;
  // Both sides are folded again on every call.
  return folded(haystack).find(folded(needle)) != std::string::npos;
}

bool containsAsciiCaseless(std::string_view haystack, std::string_view needle) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // An empty needle matches at the start of any non-empty haystack, but not in an empty haystack,
  // where std::search returns the end.
  auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                           [&](char a, char b) { return lower(a) == lower(b); });
  return found != haystack.end();
}

std::string lowercased(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  // Non-ASCII text goes through UTF-16 and back, and its byte length can change.
  return toUtf8(fromUtf8(text).toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return out;
  }
  return toUtf8(fromUtf8(text).toUpper(icu::Locale::getRoot()));
}

std::string nfc(std::string_view text) {
  if (isAscii(text))
    return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  // The status from normalisation is not looked at.
  return toUtf8(nfcNormalizer().normalize(fromUtf8(text), status));
}

int compareCodePoints(std::string_view a, std::string_view b) {
  // UTF-8 byte order is code-point order, so only non-ASCII texts need normalising first.
  if (isAscii(a) && isAscii(b))
    return a.compare(b);
  // Only the sign is meaningful, since it is std::string::compare's result on the NFC bytes.
  return nfc(a).compare(nfc(b));
}

bool isValidUtf8(std::string_view text) {
  auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT marks any ill-formed sequence with a negative code point.
    if (c < 0)
      return false;
  }
  return true;
}

std::string escapedControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (int32_t i = 0; i < length;) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      // These are the UTF-8 bytes of U+FFFD; each ill-formed sequence that U8_NEXT steps over
      // becomes one replacement.
      result += "\xEF\xBF\xBD";
      continue;
    }
    // C0 controls and DEL become "\xNN": ESC (0x1B) is written as "\x1B".
    if (c < 0x20 || c == 0x7F) {
      result += "\\x";
      result += kHex[c >> 4];
      result += kHex[c & 0xF];
    } else if (c >= 0x80 && c <= 0x9F) {
      result += "\\u00";
      result += kHex[c >> 4];
      result += kHex[c & 0xF];
    } else {
      // All other characters are copied byte for byte from the input.
      result.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return result;
}

}  // namespace pondrel::text
