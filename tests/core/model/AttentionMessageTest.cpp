/*
 * Tests AttentionMessage::parse, which turns one JSON text received at a given time into either an
 * alert or a resolve request for an id. The id is required, trimmed and limited to 200 characters.
 * Only a bad id, a non-object message, unreadable JSON or an unknown action text fails the whole
 * message. Every other field falls back to a default when it is missing, mistyped or rejected.
 * Texts are trimmed and cut with an ellipsis at their limit, file and ftp links are dropped, and
 * the creation date is capped at the receipt time.
 */
#include "core/model/AttentionMessage.h"

#include "core/base/Text.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

const Date kReceived = Date::fromUnix(1'700'000'000);

std::optional<AttentionMessage> parse(const Json& message) {
  return AttentionMessage::parse(message.dump(), kReceived);
}

// Fails the current test when the message does not give an alert, and returns an empty alert so
// the caller's checks still run.
AttentionAlert parseAlert(const Json& message) {
  auto parsed = parse(message);
  EXPECT_TRUE(parsed);
  if (!parsed)
    return {};
  EXPECT_EQ(parsed->kind, AttentionMessage::Kind::alert);
  return parsed->alert;
}

std::string repeated(std::string_view piece, int count) {
  std::string result;
  for (int i = 0; i < count; ++i)
    result += piece;
  return result;
}

}  // namespace

TEST(AttentionMessage, BareIdGivesDefaults) {
  // An id alone gives source Something, kind other, the receipt time as creation date, and
  // takeover wanted. The id is trimmed first.
  auto parsed = parse({{"id", "  job-7 \n"}});
  ASSERT_TRUE(parsed);
  AttentionAlert expected;
  expected.id = "job-7";
  expected.source = "Something";
  expected.kind = AttentionAlert::Kind::other;
  expected.createdAt = kReceived;
  expected.wantsTakeover = true;
  EXPECT_EQ(*parsed, AttentionMessage::makeAlert(expected));
  EXPECT_EQ(parsed->id, "job-7");
}

TEST(AttentionMessage, FullAlert) {
  AttentionAlert alert = parseAlert({{"id", "q1"},
                                     {"action", "alert"},
                                     {"source", " Claude "},
                                     {"title", "Which branch?"},
                                     {"body", "main or dev\nplease"},
                                     {"kind", "question"},
                                     {"open", "claude://resume/q1"},
                                     {"activate", "com.anthropic.claude"},
                                     {"created", 1'699'999'000.5},
                                     {"takeover", false}});
  EXPECT_EQ(alert.source, "Claude");
  EXPECT_EQ(alert.title, "Which branch?");
  EXPECT_EQ(alert.body, "main or dev\nplease");
  EXPECT_EQ(alert.kind, AttentionAlert::Kind::question);
  ASSERT_TRUE(alert.openURL);
  EXPECT_EQ(alert.openURL->text(), "claude://resume/q1");
  EXPECT_EQ(alert.activateApp, "com.anthropic.claude");
  EXPECT_EQ(alert.createdAt, Date::fromUnix(1'699'999'000.5));
  EXPECT_FALSE(alert.wantsTakeover);
}

TEST(AttentionMessage, InvalidMessagesGiveNothing) {
  // Action texts are exact, so Resolve and ask fail, and an id of 201 characters is over the
  // limit.
  const std::string texts[] = {
      "",
      "not json",
      "[1,2]",
      "\"id\"",
      "{}",
      R"({"id": 5})",
      R"({"id": "   "})",
      R"({"id": "x", "action": "Resolve"})",
      R"({"id": "x", "action": "ask"})",
      "{\"id\": \"" + std::string(201, 'a') + "\"}",
  };
  for (const auto& text : texts)
    EXPECT_FALSE(AttentionMessage::parse(text, kReceived)) << text;
}

TEST(AttentionMessage, IdLimitCountsCharacters) {
  // Each repeated piece is two code points that display as one character. The 200 pieces therefore
  // pass the 200-character limit, and one more character fails it.
  std::string flags = repeated("\U0001F1E9\U0001F1EA", 200);
  auto parsed = parse({{"id", flags}});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->id, flags);
  EXPECT_FALSE(parse({{"id", flags + "x"}}));
}

TEST(AttentionMessage, Actions) {
  // A resolve keeps only the trimmed id and ignores other fields. A non-string or null action is
  // read as an alert.
  auto resolved = parse({{"id", " q1 "}, {"action", "resolve"}, {"title", "ignored"}});
  ASSERT_TRUE(resolved);
  EXPECT_EQ(*resolved, AttentionMessage::makeResolve("q1"));
  EXPECT_EQ(parse({{"id", "q1"}, {"action", 3}})->kind, AttentionMessage::Kind::alert);
  EXPECT_EQ(parse({{"id", "q1"}, {"action", nullptr}})->kind, AttentionMessage::Kind::alert);
}

TEST(AttentionMessage, CutsTextsAfterTheirLimitAndAddsTheEllipsis) {
  // Limits are 200 characters for the title, 40 for the source and 1200 for the body, counted as
  // characters even though é takes two bytes. The 205-character title ends as 199 a's plus an
  // ellipsis, without the space at the cut. Trimming comes first, so a padded 200-character title
  // stays whole.
  std::string title = std::string(199, 'a') + " " + std::string(5, 'b');
  EXPECT_EQ(parseAlert({{"id", "x"}, {"title", title}}).title, std::string(199, 'a') + "\u2026");
  std::string exact(200, 't');
  EXPECT_EQ(parseAlert({{"id", "x"}, {"title", "  " + exact + "\n"}}).title, exact);
  EXPECT_EQ(parseAlert({{"id", "x"}, {"source", std::string(41, 's')}}).source, std::string(40, 's') + "\u2026");
  std::string body = repeated("\u00E9", 1300);
  EXPECT_EQ(parseAlert({{"id", "x"}, {"body", body}}).body, repeated("\u00E9", 1200) + "\u2026");
  // A blank source falls back to Something, and a non-string title becomes empty rather than
  // failing the message.
  EXPECT_EQ(parseAlert({{"id", "x"}, {"source", " \t\n"}}).source, "Something");
  EXPECT_EQ(parseAlert({{"id", "x"}, {"title", 12}}).title, "");
}

TEST(AttentionMessage, KindMapping) {
  struct Case {
    Json kind;
    AttentionAlert::Kind expected;
  };
  // Only exact lowercase kind texts map to their kind. Unknown, capitalized, empty or non-string
  // values give other, as does inboxKind of no value.
  const Case cases[] = {
      {"question", AttentionAlert::Kind::question},
      {"finished", AttentionAlert::Kind::finished},
      {"approval", AttentionAlert::Kind::approval},
      {"done", AttentionAlert::Kind::done},
      {"timer", AttentionAlert::Kind::other},
      {"Question", AttentionAlert::Kind::other},
      {2, AttentionAlert::Kind::other},
      {"", AttentionAlert::Kind::other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseAlert({{"id", "x"}, {"kind", c.kind}}).kind, c.expected) << c.kind.dump();
  EXPECT_EQ(AttentionMessage::inboxKind(std::nullopt), AttentionAlert::Kind::other);
}

TEST(AttentionMessage, DoneNeverTakesOver) {
  // A done alert never wants takeover, even when asked. A non-boolean takeover keeps the default
  // of true, and false is honored for other kinds.
  EXPECT_FALSE(parseAlert({{"id", "x"}, {"kind", "done"}, {"takeover", true}}).wantsTakeover);
  EXPECT_TRUE(parseAlert({{"id", "x"}, {"takeover", "no"}}).wantsTakeover);
  EXPECT_FALSE(parseAlert({{"id", "x"}, {"kind", "finished"}, {"takeover", false}}).wantsTakeover);
}

TEST(AttentionMessage, OpenLinks) {
  struct Case {
    Json open;
    bool kept;
  };
  // The scheme is matched without regard to case, and file and ftp links are dropped. A value with
  // a leading space, no scheme or a non-string type gives no link instead of failing the message,
  // and a kept link keeps its original text.
  const Case cases[] = {
      {"HTTPS://example.com/run", true}, {"http://example.com", true},    {"codex://thread/9", true},
      {"file:///etc/passwd", false},     {"ftp://example.com", false},    {"not a url", false},
      {"example.com/path", false},       {" https://example.com", false}, {7, false},
  };
  for (const auto& c : cases) {
    AttentionAlert alert = parseAlert({{"id", "x"}, {"open", c.open}});
    EXPECT_EQ(alert.openURL.has_value(), c.kept) << c.open.dump();
    if (c.kept) {
      EXPECT_EQ(alert.openURL->text(), c.open.get<std::string>());
    }
  }
}

TEST(AttentionMessage, CreatedNeverLiesAfterReceipt) {
  double received = kReceived.toUnix();
  // A creation time after receipt is clamped to the receipt time, an earlier one is kept, and a
  // string falls back to the receipt time.
  EXPECT_EQ(parseAlert({{"id", "x"}, {"created", received + 3600}}).createdAt, kReceived);
  EXPECT_EQ(parseAlert({{"id", "x"}, {"created", received - 3600}}).createdAt, kReceived - 3600);
  EXPECT_EQ(parseAlert({{"id", "x"}, {"created", "1699990000"}}).createdAt, kReceived);
}

TEST(AttentionMessage, BundleIdentifierRule) {
  struct Case {
    Json value;
    std::optional<std::string> expected;
  };
  // Spaces and tabs around the value are trimmed, but a leading newline makes it invalid. A valid
  // identifier needs a dot and only ASCII letters, digits, hyphens and dots, and it may be at most
  // 200 characters, so "a." plus 198 b's passes and 199 b's fail. A non-string value or a null
  // pointer gives nothing.
  const Case cases[] = {
      {" \tcom.example.App-2 ", "com.example.App-2"},
      {"a.b", "a.b"},
      {"ab", std::nullopt},
      {"comexample", std::nullopt},
      {"com.example app", std::nullopt},
      {"com.exämple.app", std::nullopt},
      {"com.example_app", std::nullopt},
      {"\ncom.example.app", std::nullopt},
      {"a." + std::string(198, 'b'), "a." + std::string(198, 'b')},
      {"a." + std::string(199, 'b'), std::nullopt},
      {42, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttentionMessage::bundleID(&c.value), c.expected) << c.value.dump();
    EXPECT_EQ(parseAlert({{"id", "x"}, {"activate", c.value}}).activateApp, c.expected) << c.value.dump();
  }
  EXPECT_FALSE(AttentionMessage::bundleID(nullptr));
}
