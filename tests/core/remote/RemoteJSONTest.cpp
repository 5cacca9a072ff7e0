/*
 * Tests the shared RemoteJSON readers that the remote parsers build on: picking objects from
 * arrays, reading non-blank strings and trimmed titles, lenient year-month-day reading, boolean
 * flags, reminder minutes, event ids and whole-page parsing. Each table feeds JSON text through
 * parsed and compares the reader's result case by case.
 */
#include "core/remote/RemoteJSON.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

// Text that does not parse becomes a default Json, so a broken case text reaches the reader as
// that value.
Json parsed(const char* text) { return json::parse(text).value_or(Json()); }

}  // namespace

TEST(RemoteJSON, ObjectsKeepsOnlyTheObjectsOfAnArray) {
  // Only top-level objects are kept; the object inside the nested array is not collected.
  Json array = parsed(R"([{"a": 1}, "text", null, [{"b": 2}], 3, {"c": 3}])");
  auto objects = RemoteJSON::objects(&array);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(*objects[0], parsed(R"({"a": 1})"));
  EXPECT_EQ(*objects[1], parsed(R"({"c": 3})"));

  Json object = parsed(R"({"a": {"b": 1}})");
  // An object or a null pointer gives an empty list.
  EXPECT_TRUE(RemoteJSON::objects(&object).empty());
  EXPECT_TRUE(RemoteJSON::objects(nullptr).empty());
}

TEST(RemoteJSON, StringKeepsTheTextUntrimmedUnlessItIsBlank) {
  struct Case {
    const char* json;
    std::optional<std::string> expected;
  };
  // Blankness counts Unicode spaces too, so a no-break space and an em space give none; values
  // that are not strings also give none.
  const Case cases[] = {
      {R"("  Weekly sync ")", "  Weekly sync "},
      {R"(" \n\t ")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("\u00a0\u2003")", std::nullopt},
      {"12", std::nullopt},
      {"true", std::nullopt},
      {R"(["a"])", std::nullopt},
  };
  for (const auto& c : cases) {
    Json value = parsed(c.json);
    EXPECT_EQ(RemoteJSON::string(&value), c.expected) << c.json;
  }
  EXPECT_EQ(RemoteJSON::string(nullptr), std::nullopt);
}

TEST(RemoteJSON, TitleIsTrimmedWithTheUntitledFallback) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"("  Design review \n")", "Design review"},
      {R"("   ")", "Untitled meeting"},
      {"42", "Untitled meeting"},
      {"null", "Untitled meeting"},
  };
  for (const auto& c : cases) {
    Json value = parsed(c.json);
    EXPECT_EQ(RemoteJSON::title(&value), c.expected) << c.json;
  }
  EXPECT_EQ(RemoteJSON::title(nullptr), "Untitled meeting");
}

TEST(RemoteJSON, TextReadersForFeedTexts) {
  // The overloads for optional string views follow the same rules as the Json ones.
  EXPECT_EQ(RemoteJSON::string(std::optional<std::string_view>(" Room 1 ")), " Room 1 ");
  EXPECT_EQ(RemoteJSON::string(std::optional<std::string_view>("\r\n")), std::nullopt);
  EXPECT_EQ(RemoteJSON::string(std::optional<std::string_view>()), std::nullopt);
  EXPECT_EQ(RemoteJSON::title(std::optional<std::string_view>(" Retro\n")), "Retro");
  EXPECT_EQ(RemoteJSON::title(std::optional<std::string_view>()), "Untitled meeting");
}

TEST(RemoteJSON, YearMonthDayTable) {
  using YMD = RemoteJSON::YearMonthDay;
  struct Case {
    const char* text;
    std::optional<YMD> expected;
  };
  // No ranges are checked, so month 13, day 45 and day 0 all pass, and a dash or T after the day
  // ends the read. A letter right after the day's digits, a space, a doubled plus or a combining
  // mark fails. One sign before a part is accepted, "--5" reads as 5, and a seven-digit day reads
  // as 999999.
  const Case cases[] = {
      {"2024-05-06", YMD{2024, 5, 6}},
      {"2024-05-06T09:00:00", YMD{2024, 5, 6}},
      {"2024-5-6", YMD{2024, 5, 6}},
      {"2024-13-45", YMD{2024, 13, 45}},
      {"2024--5-06", YMD{2024, 5, 6}},
      {"+2024-+5-6", YMD{2024, 5, 6}},
      {"2024-05-06-", YMD{2024, 5, 6}},
      {"20240506", std::nullopt},
      {"2024-05", std::nullopt},
      {"2024-05-06-07", YMD{2024, 5, 6}},
      {"2024-05-0-7", YMD{2024, 5, 0}},
      {"2024-05-0x", std::nullopt},
      {"2024-++5-06", std::nullopt},
      {"2024-05- 6", std::nullopt},
      {"", std::nullopt},
      {"1-1-9999999", YMD{1, 1, 999999}},
      {"2024-05-6́", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RemoteJSON::ymd(c.text), c.expected) << c.text;
}

TEST(RemoteJSON, FlagIsOnlyTheBooleanTrue) {
  // Only a JSON true counts; a string, number, null, missing key, non-object or null pointer gives
  // false.
  Json object = parsed(R"({"yes": true, "no": false, "text": "true", "one": 1, "nothing": null})");
  EXPECT_TRUE(RemoteJSON::flag(&object, "yes"));
  for (const char* key : {"no", "text", "one", "nothing", "missing"})
    EXPECT_FALSE(RemoteJSON::flag(&object, key)) << key;
  Json array = parsed("[true]");
  EXPECT_FALSE(RemoteJSON::flag(&array, "yes"));
  EXPECT_FALSE(RemoteJSON::flag(nullptr, "yes"));
}

TEST(RemoteJSON, MinutesLeadNeedsAWholeNonNegativeNumber) {
  struct Case {
    const char* json;
    std::optional<int> expected;
  };
  // Whole values such as 10.0 count, giving 600 seconds. 40000000 minutes is 2,400,000,000
  // seconds, above the largest 32-bit int, so it is rejected along with 1e300.
  const Case cases[] = {
      {"15", 900},
      {"0", 0},
      {"10.0", 600},
      {"2.5", std::nullopt},
      {"-5", std::nullopt},
      {R"("15")", std::nullopt},
      {"1e300", std::nullopt},
      {"40000000", std::nullopt},
  };
  for (const auto& c : cases) {
    Json value = parsed(c.json);
    EXPECT_EQ(RemoteJSON::minutesLead(&value), c.expected) << c.json;
  }
}

TEST(RemoteJSON, EventIDCutsTheStartTowardZero) {
  // Seconds are cut toward zero: 1714986000.75 gives 1714986000, -0.5 gives 0, and -1.5 gives -1
  // rather than the -2 that rounding down would give.
  EXPECT_EQ(RemoteJSON::eventID("acc|cal", "evt", Date::fromUnix(1714986000.75)), "acc|cal|evt|1714986000");
  EXPECT_EQ(RemoteJSON::eventID("c", "e", Date::fromUnix(-0.5)), "c|e|0");
  EXPECT_EQ(RemoteJSON::eventID("c", "e", Date::fromUnix(-1.5)), "c|e|-1");
}

TEST(RemoteJSON, PageBodyMustBeAJsonObject) {
  // Besides texts that are not objects and cut-off JSON, bodies with bytes that are not valid
  // UTF-8 fail, whether at the start or as a lone lead byte inside a string.
  for (std::string_view body :
       {"[]", "", "nope", "null", "42", "\"text\"", "{\"a\": 1", "\xff\xfe{}", "{\"a\": \"\xc3\"}"}) {
    EXPECT_FALSE(RemoteJSON::pageObject(body).has_value()) << body;
  }
  EXPECT_EQ(RemoteJSON::pageObject(R"({"items": []})"), parsed(R"({"items": []})"));
}
