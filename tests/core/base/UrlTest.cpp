/*
 * Tests that Url::parse splits text into components while keeping the original text, and that it
 * handles forms with no authority or no scheme. It also checks rejection of invalid text,
 * percent-encoding of each part when building, and strict percent-decoding.
 */
#include "core/base/Url.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(Url, ParsesComponentsAndKeepsText) {
  auto url = Url::parse("https://User@Zoom.US:8443/j/123?pwd=a%20b+c&x#frag");
  ASSERT_TRUE(url);
  // text() returns the input as given, and the host keeps its case.
  EXPECT_EQ(url->text(), "https://User@Zoom.US:8443/j/123?pwd=a%20b+c&x#frag");
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->userInfo(), "User");
  EXPECT_EQ(url->host(), "Zoom.US");
  EXPECT_EQ(url->port(), 8443);
  EXPECT_EQ(url->path(), "/j/123");
  EXPECT_EQ(url->query(), "pwd=a%20b+c&x");
  EXPECT_EQ(url->fragment(), "frag");
  // Query values are percent-decoded, but '+' stays a plus rather than a space; a name without '='
  // has no value.
  std::vector<QueryItem> expected{{"pwd", "a b+c"}, {"x", std::nullopt}};
  EXPECT_EQ(url->queryItems(), expected);
  EXPECT_EQ(url->queryValue("pwd"), "a b+c");
}

TEST(Url, SchemeOnlyAndRelativeForms) {
  auto mail = Url::parse("mailto:ann@example.com?subject=Hi");
  ASSERT_TRUE(mail);
  // Without "//" there is no authority, and everything after the scheme up to the query is the
  // path.
  EXPECT_FALSE(mail->hasAuthority());
  EXPECT_EQ(mail->path(), "ann@example.com");
  auto pondrel = Url::parse("pondrel://timer?minutes=5");
  ASSERT_TRUE(pondrel);
  EXPECT_EQ(pondrel->host(), "timer");
  EXPECT_EQ(pondrel->path(), "");
  auto relative = Url::parse("/path/only");
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative->scheme(), "");
  auto ipv6 = Url::parse("http://[::1]:80/");
  ASSERT_TRUE(ipv6);
  // An IPv6 host keeps its brackets.
  EXPECT_EQ(ipv6->host(), "[::1]");
}

TEST(Url, RejectsInvalidText) {
  // The rejected texts are a space in the host, a bad or short escape, a scheme that starts with a
  // digit, a port above 65535, an unclosed bracket, raw non-ASCII bytes and a line break.
  for (const char* bad : {"https://exa mple.com", "https://x.com/%zz", "https://x.com/%4", "1http://x",
                          "https://x.com:99999/", "https://[::1/", "https://x.com/\xC3\xA9", "a\nb"})
    EXPECT_FALSE(Url::parse(bad)) << bad;
}

TEST(Url, BuildEncodesEachPart) {
  Url url = Url::build("pondrel", "alert", "", {{"title", "Build done & ok?"}, {"id", "a+b/c"}});
  // Space, &, ?, + and / in values are all escaped, so queryItems gives back the original values.
  EXPECT_EQ(url.text(), "pondrel://alert?title=Build%20done%20%26%20ok%3F&id=a%2Bb%2Fc");
  std::vector<QueryItem> items{{"title", "Build done & ok?"}, {"id", "a+b/c"}};
  EXPECT_EQ(url.queryItems(), items);
  // In a path, spaces are escaped but slashes are kept.
  EXPECT_EQ(Url::build("https", "example.com", "/a b/c").text(), "https://example.com/a%20b/c");
  // A missing value is written without '=', an empty name still gets '=', and '~' is left as is.
  EXPECT_EQ(Url::encodedQuery({{"scope", "a b+c"}, {"flag", std::nullopt}, {"", "~x"}}), "scope=a%20b%2Bc&flag&=~x");
  EXPECT_EQ(Url::encodedQuery({}), "");
}

TEST(Url, PercentDecodeRefusesBrokenEscapes) {
  EXPECT_EQ(Url::percentDecode("a%2Fb+c"), "a/b+c");
  // A truncated UTF-8 sequence fails, as does a non-hex escape.
  EXPECT_FALSE(Url::percentDecode("%E2%82"));
  EXPECT_FALSE(Url::percentDecode("%G0"));
}
