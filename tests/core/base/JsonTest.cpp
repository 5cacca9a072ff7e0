/*
 * Tests that json::parse refuses malformed, invalid-UTF-8 and deeply nested text. It also covers
 * how JsonObjectReader tells a missing or null key from a value of the wrong type, the integer
 * range checks of fromJson, and how Date values are written as seconds since the reference
 * instant.
 */
#include "core/base/Json.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(Json, ParseRefusesMalformedAndDeepText) {
  EXPECT_TRUE(json::parse(R"({"a":[1,2,{"b":null}]})"));
  EXPECT_FALSE(json::parse("{"));
  // \xC3 starts a two-byte UTF-8 sequence that the closing quote cuts short.
  EXPECT_FALSE(json::parse("{\"a\":\"\xC3\"}"));
  // 100 nested arrays exceed the parser's depth limit, while the same brackets inside a string on
  // the next line are plain text.
  EXPECT_FALSE(json::parse(std::string(100, '[') + std::string(100, ']')));
  EXPECT_TRUE(json::parse("\"[[[[\""));
}

TEST(Json, ReaderTellsMissingFromWrongType) {
  auto object = *json::parse(R"({"n":5,"f":5.0,"h":5.5,"s":"x","null":null,"list":[1,"2"]})");
  int n = 1;
  EXPECT_TRUE(JsonObjectReader(object).read("n", n).ok());
  EXPECT_EQ(n, 5);
  int missing = 7;
  // A missing key and a null value both leave the target untouched and keep the reader ok.
  EXPECT_TRUE(JsonObjectReader(object).read("missing", missing).read("null", missing).ok());
  EXPECT_EQ(missing, 7);
  int f = 0;
  // 5.0 has no fraction, so it reads into an int; 5.5 and a string do not.
  EXPECT_TRUE(JsonObjectReader(object).read("f", f).ok());
  EXPECT_EQ(f, 5);
  EXPECT_FALSE(JsonObjectReader(object).read("h", f).ok());
  EXPECT_FALSE(JsonObjectReader(object).read("s", f).ok());
  std::vector<int> list;
  // A single string element makes the whole list fail.
  EXPECT_FALSE(JsonObjectReader(object).read("list", list).ok());
  std::optional<std::string> text = "old";
  // For an optional target, null clears the old value instead of leaving it.
  EXPECT_TRUE(JsonObjectReader(object).read("null", text).ok());
  EXPECT_FALSE(text);
  std::string required;
  // require treats null as absent and fails.
  EXPECT_FALSE(JsonObjectReader(object).require("null", required).ok());
  EXPECT_FALSE(JsonObjectReader(Json::array()).ok());
}

TEST(Json, IntegersMustFit) {
  int small = 0;
  EXPECT_FALSE(fromJson(*json::parse("3000000000"), small));
  EXPECT_FALSE(fromJson(*json::parse("1e300"), small));
  EXPECT_TRUE(fromJson(*json::parse("-2147483648"), small));
  EXPECT_EQ(small, -2147483648);
}

TEST(Json, DatesWriteWholeSecondsAsIntegersAndKeepFractions) {
  // 1735689600 − 978307200 = 757382400 seconds since the reference, written without a decimal
  // point because the value is whole.
  EXPECT_EQ(toJson(Date::fromUnix(1735689600)).dump(), "757382400");  // 2025-01-01T00:00:00Z
  EXPECT_EQ(toJson(Date{-1.0}).dump(), "-1");
  EXPECT_EQ(toJson(Date{0.25}).dump(), "0.25");
  Date back;
  ASSERT_TRUE(fromJson(*json::parse("757382400.5"), back));
  EXPECT_EQ(back, Date{757382400.5});
}
