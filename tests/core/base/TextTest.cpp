/*
 * Tests the UTF-8 text helpers: counting and cutting by user-perceived characters, and trimming
 * with two sets of white space. Further checks cover search that ignores case and diacritics,
 * ASCII-only caseless search, and code-point order after normalization. The rest check case
 * mapping, clipping with an ellipsis, escaping of control characters, and line splitting.
 */
#include "core/base/Text.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(Text, CountsUserPerceivedCharacters) {
  EXPECT_EQ(text::characterCount(""), 0u);
  EXPECT_EQ(text::characterCount("abc"), 3u);
  // CR LF counts as one character.
  EXPECT_EQ(text::characterCount("a\r\nb"), 3u);
  EXPECT_EQ(text::characterCount("e\u0301"), 1u);               // e + combining acute
  EXPECT_EQ(text::characterCount("\U0001F44D\U0001F3FD"), 1u);  // thumbs up, skin tone
  EXPECT_EQ(text::characterCount("\U0001F1E9\U0001F1EA"), 1u);  // flag
  EXPECT_EQ(text::characterCount("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1u);
}

TEST(Text, CutsNeverSplitACluster) {
  std::string thumb = "\U0001F44D\U0001F3FD";
  std::string title;
  // 201 clusters of two code points each, so a cut by code points or bytes alone could split a
  // pair.
  for (int i = 0; i < 201; ++i)
    title += thumb;
  std::string cut = text::prefix(title, 200);
  EXPECT_EQ(text::characterCount(cut), 200u);
  // The byte size shows that the cut fell on a pair boundary.
  EXPECT_EQ(cut.size(), 200 * thumb.size());

  std::string limited = text::truncated(title, 200);
  EXPECT_EQ(text::characterCount(limited), 200u);
  // truncated keeps the ellipsis inside the limit: 199 clusters plus the ellipsis make 200.
  EXPECT_EQ(limited, text::prefix(title, 199) + "\u2026");
  // Text already within the limit comes back unchanged, with no ellipsis.
  EXPECT_EQ(text::truncated(text::prefix(title, 200), 200), text::prefix(title, 200));
  EXPECT_EQ(text::prefix("ab", 5), "ab");
}

TEST(Text, TrimClasses) {
  EXPECT_EQ(text::trimmed(" \t\n\u00A0\u2003hi there\r\n\u2028 "), "hi there");
  // trimmedSpaces strips spaces, tabs and no-break spaces but keeps line breaks, which trimmed
  // also removes.
  EXPECT_EQ(text::trimmedSpaces(" \t\u00A0line\n "), "line\n");
  EXPECT_EQ(text::trimmed("   "), "");
  EXPECT_TRUE(text::isBlank(" \n\t"));
  EXPECT_FALSE(text::isBlank(" x "));
}

TEST(Text, FoldedContainsIgnoresCaseAndDiacritics) {
  EXPECT_TRUE(text::containsFolded("Réunion d'équipe", "REUNION"));
  // ß folds to ss, so a one-letter and a two-letter spelling match.
  EXPECT_TRUE(text::containsFolded("Straße", "STRASSE"));
  EXPECT_TRUE(text::containsFolded("anything", ""));
  // Spaces are not ignored.
  EXPECT_FALSE(text::containsFolded("Standup", "stand up"));
  // Composed and decomposed forms match.
  EXPECT_TRUE(text::containsFolded("Cafe\u0301 chat", "café"));
  // Plain ASCII folds to the same text as through the full Unicode path.
  EXPECT_EQ(text::folded("Weekly SYNC, 1:1"), "weekly sync, 1:1");
  EXPECT_TRUE(text::containsFolded("WEEKLY Sync", "sync"));
  EXPECT_TRUE(text::containsFolded("Weekly Sync", "SYNC"));
}

TEST(Text, AsciiCaselessContainsFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(text::containsAsciiCaseless("x\r\nbegin:vAlarm\r\n", "BEGIN:VALARM"));
  EXPECT_TRUE(text::containsAsciiCaseless("anything", ""));
  EXPECT_FALSE(text::containsAsciiCaseless("BEGIN:VALAR", "BEGIN:VALARM"));
  // Only ASCII letters fold; the two-byte é and É stay distinct.
  EXPECT_FALSE(text::containsAsciiCaseless("\xC3\xA9", "\xC3\x89"));  // é does not match É
  // '[' and '{' differ by the same bit as an ASCII case pair, but they are not letters, so they
  // are not folded together.
  EXPECT_FALSE(text::containsAsciiCaseless("[", "{"));
}

TEST(Text, CodePointOrderOfNfcText) {
  EXPECT_LT(text::compareCodePoints("B", "a"), 0);  // not locale order
  // Both sides are compared after normalization, so precomposed é equals e plus a combining acute.
  EXPECT_EQ(text::compareCodePoints("caf\u00E9", "cafe\u0301"), 0);
  EXPECT_TRUE(text::codePointLess("a|1", "a|2"));
  // U+00E9 sorts after every ASCII letter in code-point order.
  EXPECT_TRUE(text::codePointLess("z", "\u00E9"));
}

TEST(Text, LowercaseAndUtf8Validity) {
  EXPECT_EQ(text::lowercased("Ann@Example.COM"), "ann@example.com");
  EXPECT_EQ(text::lowercased("ÄRGER"), "ärger");
  EXPECT_EQ(text::uppercased("#9fe1e7"), "#9FE1E7");
  // Uppercasing ß gives two letters, so the output can be longer than the input.
  EXPECT_EQ(text::uppercased("straße"), "STRASSE");
  EXPECT_TRUE(text::isValidUtf8("ok \u00E9"));
  EXPECT_FALSE(text::isValidUtf8("\xC3"));
}

TEST(Text, ClippedAddsTheEllipsisAfterTheLimit) {
  EXPECT_EQ(text::clipped("abcde", 5), "abcde");
  // clipped keeps up to the limit and appends the ellipsis past it, so unlike truncated the result
  // can be one character longer.
  EXPECT_EQ(text::clipped("abcdef", 5), "abcde\u2026");
  // White space left at the end of the cut goes before the ellipsis is added.
  EXPECT_EQ(text::clipped("abc \u00A0\n def", 5), "abc\u2026");
  // Only white space at the end of the cut is dropped; leading blanks count toward the limit and
  // stay.
  EXPECT_EQ(text::clipped("  leading", 3), "  l\u2026");
  std::string thumb = "\U0001F44D\U0001F3FD";
  EXPECT_EQ(text::clipped(thumb + thumb + thumb, 2), thumb + thumb + "\u2026");
  EXPECT_EQ(text::clipped("", 0), "");
  // With a limit of 0, any nonempty text becomes just the ellipsis, while empty text stays empty.
  EXPECT_EQ(text::clipped("x", 0), "\u2026");
}

TEST(Text, EscapedControlsKeepPrintableText) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Zoom Screen Sharing", "Zoom Screen Sharing"},
      {"caf\u00E9 \U0001F600", "caf\u00E9 \U0001F600"},
      {"a\nb\tc", "a\\x0Ab\\x09c"},
      {"\x1B[2Jgone", "\\x1B[2Jgone"},
      {"del\x7F", "del\\x7F"},
      {"c1\u009B", "c1\\u009B"},
      {"cut \xC3", "cut \uFFFD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text::escapedControls(c.in), c.out) << c.in;
}

TEST(Text, WhiteSpaceAndLines) {
  EXPECT_FALSE(text::containsWhiteSpace("a.b@example.com"));
  EXPECT_TRUE(text::containsWhiteSpace("a\u00A0b"));
  EXPECT_TRUE(text::containsWhiteSpace("a\nb"));
  // CR and LF each end a line, so CR LF leaves an empty line between them; U+2028 and U+0085 also
  // end lines, and a break at the end gives a final empty entry.
  EXPECT_EQ(text::splitLines("one\r\ntwo\u2028three\u0085"),
            (std::vector<std::string_view>{"one", "", "two", "three", ""}));
  // Empty input is one empty line, not none.
  EXPECT_EQ(text::splitLines(""), (std::vector<std::string_view>{""}));
}
