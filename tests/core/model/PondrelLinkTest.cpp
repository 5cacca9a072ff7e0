/*
 * Tests PondrelLink::parse, which turns pondrel-scheme URLs into commands: start a timer, pause,
 * resume, cancel the timer, resolve an item by id, or raise an attention alert. The tables pin
 * down how minutes are clamped and defaulted, how case, duplicate items and slash variants are
 * treated, the limits on ids and texts, and the removal of NUL characters. The builders must
 * produce URLs that parse back into the same command. Every parse uses kNow, which becomes the
 * creation time of any alert built from a link.
 */
#include "core/model/PondrelLink.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

const Date kNow{750'000'000};

// EXPECT_TRUE records a failure but lets the test continue, so the helper returns nothing instead
// of dereferencing an empty optional.
std::optional<PondrelLink> parse(std::string_view text) {
  auto url = Url::parse(text);
  EXPECT_TRUE(url) << text;
  if (!url)
    return std::nullopt;
  return PondrelLink::parse(*url, kNow);
}

}  // namespace

TEST(PondrelLink, Commands) {
  struct Case {
    const char* link;
    std::optional<PondrelLink> expected;
  };
  // In these cases minutes is trimmed of surrounding spaces and must be a positive whole number.
  // Values above 1440 clamp to 1440 even at ten digits, but a twenty-digit value fails. Pause
  // falls back to 60 when minutes is missing or empty and accepts a leading plus. Scheme, command
  // and key compare case-insensitively, and the first minutes item wins. Unknown commands, an
  // empty command and other schemes fail.
  const Case cases[] = {
      {"pondrel://timer?minutes=25", PondrelLink::makeStartTimer(25)},
      {"pondrel://timer?minutes=5000", PondrelLink::makeStartTimer(1440)},
      {"pondrel://timer?minutes=%2015%20", PondrelLink::makeStartTimer(15)},
      {"pondrel://timer?minutes=0", std::nullopt},
      {"pondrel://timer?minutes=-3", std::nullopt},
      {"pondrel://timer?minutes=ten", std::nullopt},
      {"pondrel://timer?minutes=1.5", std::nullopt},
      {"pondrel://timer?minutes=+", std::nullopt},
      {"pondrel://timer?minutes=99999999999999999999", std::nullopt},
      {"pondrel://timer?minutes=9999999999", PondrelLink::makeStartTimer(1440)},
      {"pondrel://timer", std::nullopt},
      {"pondrel://timer?minutes=", std::nullopt},
      {"pondrel://pause", PondrelLink::makePause(60)},
      {"pondrel://pause?minutes=", PondrelLink::makePause(60)},
      {"pondrel://pause?minutes", PondrelLink::makePause(60)},
      {"pondrel://pause?minutes=+15", PondrelLink::makePause(15)},
      {"pondrel://pause?minutes=0", std::nullopt},
      {"PONDREL://PAUSE?Minutes=30", PondrelLink::makePause(30)},
      {"pondrel://timer?minutes=10&minutes=20", PondrelLink::makeStartTimer(10)},
      {"pondrel://timer?MINUTES=10&minutes=20", PondrelLink::makeStartTimer(10)},
      {"pondrel:timer?minutes=7", PondrelLink::makeStartTimer(7)},
      {"pondrel:/timer/?minutes=7", PondrelLink::makeStartTimer(7)},
      {"pondrel:///resume", PondrelLink::makeResume()},
      {"pondrel://resume?now=1", PondrelLink::makeResume()},
      {"pondrel://cancel-timer", PondrelLink::makeCancelTimer()},
      {"pondrel://done?id=%20q1%20", PondrelLink::makeResolve("q1")},
      {"pondrel://done", std::nullopt},
      {"pondrel://done?id=", std::nullopt},
      {"pondrel://snooze?minutes=5", std::nullopt},
      {"pondrel://", std::nullopt},
      {"https://timer?minutes=5", std::nullopt},
      {"pondrel-x://resume", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse(c.link), c.expected) << c.link;
}

TEST(PondrelLink, ResolveIdLimit) {
  // Resolve ids of up to 200 characters are accepted; 201 characters are rejected.
  EXPECT_TRUE(parse("pondrel://done?id=" + std::string(200, 'x')));
  EXPECT_FALSE(parse("pondrel://done?id=" + std::string(201, 'x')));
}

TEST(PondrelLink, AlertFromTitleOnly) {
  // With no id or source in the link, the source falls back to a default and the id is built as
  // "link|" + source + "|" + title.
  auto link = parse("pondrel://alert?title=Build%20finished");
  ASSERT_TRUE(link);
  ASSERT_EQ(link->kind, PondrelLink::Kind::alert);
  AttentionAlert expected;
  expected.id = "link|Shortcut|Build finished";
  expected.source = "Shortcut";
  expected.kind = AttentionAlert::Kind::other;
  expected.title = "Build finished";
  expected.createdAt = kNow;
  expected.wantsTakeover = true;
  EXPECT_EQ(link->alert, expected);
  // The same title again names the same alert, so it replaces rather than adds.
  EXPECT_EQ(parse("pondrel://alert?title=Build%20finished&body=again")->alert.id, expected.id);
}

TEST(PondrelLink, AlertWithEveryItem) {
  auto link = parse(
      "pondrel://alert?title=Deploy&source=CI&id=deploy-1&body=Line%201%0ALine%202&open=https%3A%2F%2Fci.example%2F42"
      "&kind=done&takeover=false&activate=com.example.ci&created=0");
  ASSERT_TRUE(link);
  const AttentionAlert& alert = link->alert;
  // An explicit id and source are used as given, the body keeps its decoded line break, and the
  // percent-encoded open link is decoded.
  EXPECT_EQ(alert.id, "deploy-1");
  EXPECT_EQ(alert.source, "CI");
  EXPECT_EQ(alert.body, "Line 1\nLine 2");
  ASSERT_TRUE(alert.openURL);
  EXPECT_EQ(alert.openURL->text(), "https://ci.example/42");
  // Links carry no kind, takeover, application or creation time.
  EXPECT_EQ(alert.kind, AttentionAlert::Kind::other);
  EXPECT_TRUE(alert.wantsTakeover);
  EXPECT_FALSE(alert.activateApp);
  EXPECT_EQ(alert.createdAt, kNow);
}

TEST(PondrelLink, AlertRulesAndLimits) {
  // A title is required, and one made only of spaces counts as missing. The open link is kept only
  // when it parses and uses an accepted scheme; otherwise the alert simply has no link.
  EXPECT_FALSE(parse("pondrel://alert"));
  EXPECT_FALSE(parse("pondrel://alert?title=%20%20&source=x"));
  EXPECT_FALSE(parse("pondrel://alert?title=Hi")->alert.openURL);
  EXPECT_FALSE(parse("pondrel://alert?title=Hi&open=claude%3A%2F%2Fresume")->alert.openURL);
  EXPECT_FALSE(parse("pondrel://alert?title=Hi&open=not%20a%20link")->alert.openURL);

  std::string longTitle(250, 't');
  // The title is cut to 200 characters and the source to 40, each followed by an ellipsis. The id
  // is built from the uncut texts: 5 + 50 + 1 + 250 = 306 characters, then cut to 200.
  auto link = parse("pondrel://alert?title=" + longTitle + "&source=" + std::string(50, 's'));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->alert.title, std::string(200, 't') + "\u2026");
  EXPECT_EQ(link->alert.source, std::string(40, 's') + "\u2026");
  // The generated id is cut to 200 characters.
  EXPECT_EQ(link->alert.id, ("link|" + std::string(50, 's') + "|" + longTitle).substr(0, 200));
}

TEST(PondrelLink, NulCharactersInTextsAreDropped) {
  // NUL characters are removed from every text, including the id and the open link, before the
  // other rules apply. That is why a title made only of NULs ends up empty and is rejected.
  auto link = parse(
      "pondrel://alert?title=Dep%00loy&source=%00CI&id=deploy%00-1&body=a%00b%00"
      "&open=https%3A%2F%2Fci.example%2F%0042");
  ASSERT_TRUE(link);
  const AttentionAlert& alert = link->alert;
  EXPECT_EQ(alert.title, "Deploy");
  EXPECT_EQ(alert.source, "CI");
  EXPECT_EQ(alert.id, "deploy-1");
  EXPECT_EQ(alert.body, "ab");
  ASSERT_TRUE(alert.openURL);
  EXPECT_EQ(alert.openURL->text(), "https://ci.example/42");
  // A title of nothing but NULs is no title.
  EXPECT_FALSE(parse("pondrel://alert?title=%00%00"));
  EXPECT_EQ(parse("pondrel://done?id=x%00y")->id, "xy");
}

TEST(PondrelLink, Builders) {
  // clampedMinutes keeps values within 1 to 1440. The URL builders clamp before formatting, so
  // pauseURL(0) writes minutes=1 and pauseURL(5000) writes 1440.
  EXPECT_EQ(PondrelLink::clampedMinutes(0), 1);
  EXPECT_EQ(PondrelLink::clampedMinutes(-7), 1);
  EXPECT_EQ(PondrelLink::clampedMinutes(2000), 1440);
  EXPECT_EQ(PondrelLink::clampedMinutes(25), 25);
  EXPECT_EQ(PondrelLink::timerURL(25).text(), "pondrel://timer?minutes=25");
  EXPECT_EQ(PondrelLink::pauseURL(0).text(), "pondrel://pause?minutes=1");
  EXPECT_EQ(PondrelLink::pauseURL(5000).text(), "pondrel://pause?minutes=1440");
  EXPECT_EQ(PondrelLink::resumeURL().text(), "pondrel://resume");
  EXPECT_EQ(PondrelLink::cancelTimerURL().text(), "pondrel://cancel-timer");
  // Built URLs parse back into the same command, so the builders and the parser agree on the
  // format.
  EXPECT_EQ(PondrelLink::parse(PondrelLink::timerURL(90), kNow), PondrelLink::makeStartTimer(90));
  EXPECT_EQ(PondrelLink::parse(PondrelLink::cancelTimerURL(), kNow), PondrelLink::makeCancelTimer());
}
