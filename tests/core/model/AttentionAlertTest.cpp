/*
 * Tests AttentionAlert: which kinds need an answer, how the body is flattened to one line, and the
 * JSON stored form. The stored form writes kind as text, the open URL as its text and createdAt as
 * a number, and it leaves absent optionals out. Reading fails on any missing required key or
 * mistyped value, while an explicit null optional reads as absent.
 */
#include "core/model/AttentionAlert.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

AttentionAlert sample() {
  AttentionAlert alert;
  alert.id = "a1";
  alert.source = "Claude";
  alert.kind = AttentionAlert::Kind::approval;
  alert.title = "Run migrations?";
  alert.body = "Two tables change.";
  alert.openURL = Url::parse("claude://session/42");
  alert.activateApp = "com.example.Claude";
  alert.createdAt = Date{7.25};
  alert.wantsTakeover = false;
  return alert;
}

}  // namespace

TEST(AttentionAlert, OnlyDoneNeedsNoAnswer) {
  // Looping over the kind text table covers every kind listed there, and only done answers false.
  for (auto kind : kAttentionAlertKindTexts.allCases()) {
    AttentionAlert alert;
    alert.kind = kind;
    EXPECT_EQ(alert.needsAnswer(), kind != AttentionAlert::Kind::done) << toText(kind);
  }
}

TEST(AttentionAlert, OneLineBody) {
  struct Case {
    const char* body;
    const char* expected;
  };
  // A whitespace run that holds any line break becomes one space. Line breaks include CR, vertical
  // tab, form feed, NEL and the Unicode line and paragraph separators. Runs of plain spaces inside
  // a line are kept. Leading and trailing whitespace, no-break and em spaces included, is trimmed,
  // so an empty or all-newline body gives an empty line.
  const Case cases[] = {
      {"first line  \n\n\tsecond line", "first line second line"},
      {"a\r\nb\rc\u000Bd\u000Ce", "a b c d e"},
      {"a\u0085b\u2028c\u2029d", "a b c d"},
      {"  keeps  inner   runs  ", "keeps  inner   runs"},
      {"\u00A0no-break\u2003 \n \t \n", "no-break"},
      {"", ""},
      {"\n\n", ""},
  };
  for (const auto& c : cases) {
    AttentionAlert alert;
    alert.body = c.body;
    EXPECT_EQ(alert.oneLineBody(), c.expected) << c.body;
  }
}

TEST(AttentionAlert, StoredFormRoundTripsAndLeavesOutAbsentOptionals) {
  AttentionAlert alert = sample();
  Json stored = toJson(alert);
  EXPECT_EQ(stored["kind"], "approval");
  EXPECT_EQ(stored["openURL"], "claude://session/42");
  EXPECT_EQ(stored["createdAt"], 7.25);
  AttentionAlert read;
  ASSERT_TRUE(fromJson(stored, read));
  EXPECT_EQ(read, alert);

  alert.openURL.reset();
  alert.activateApp.reset();
  stored = toJson(alert);
  EXPECT_FALSE(stored.contains("openURL"));
  EXPECT_FALSE(stored.contains("activateApp"));
  ASSERT_TRUE(fromJson(stored, read));
  EXPECT_EQ(read, alert);
}

TEST(AttentionAlert, StoredFormFailsOnMissingOrMistypedKeys) {
  Json good = toJson(sample());
  for (const char* key : {"id", "source", "kind", "title", "body", "createdAt", "wantsTakeover"}) {
    Json missing = good;
    missing.erase(key);
    AttentionAlert read;
    EXPECT_FALSE(fromJson(missing, read)) << key;
  }
  struct Case {
    const char* key;
    Json value;
  };
  // Kind text must match exactly, so a capitalized or unknown kind fails. An openURL string that
  // does not parse fails just as a number does, and a null required field fails too.
  const Case bad[] = {
      {"kind", "Question"}, {"kind", "later"},         {"createdAt", "yesterday"}, {"wantsTakeover", 1},
      {"openURL", 5},       {"openURL", "not a link"}, {"activateApp", false},     {"title", nullptr},
  };
  for (const auto& c : bad) {
    Json broken = good;
    broken[c.key] = c.value;
    AttentionAlert read;
    EXPECT_FALSE(fromJson(broken, read)) << c.key << " " << c.value.dump();
  }
  Json nullOptional = good;
  nullOptional["openURL"] = nullptr;
  AttentionAlert read;
  ASSERT_TRUE(fromJson(nullOptional, read));
  EXPECT_FALSE(read.openURL);
}
