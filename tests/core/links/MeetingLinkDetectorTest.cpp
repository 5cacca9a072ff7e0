/*
 * Tests MeetingLinkDetector, which finds a link to a known video-meeting service in an event.
 * candidateURLs pulls link-shaped text out of free text, trims punctuation and HTML leftovers, and
 * opens redirect wrappers. detect tries the URL field first and then each text in order, matching
 * candidates against the services() table by host and path prefix. enrich stores the result as the
 * event's join link.
 */
#include "core/links/MeetingLinkDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pondrel;

namespace {

// Searches a single text without a URL field.
std::optional<MeetingLink> detectIn(const std::string& text) {
  return MeetingLinkDetector::detect({text}, std::nullopt);
}

// Returns the candidates as strings, so whole lists can be compared at once.
std::vector<std::string> candidateTexts(std::string_view text) {
  std::vector<std::string> texts;
  for (const Url& url : MeetingLinkDetector::candidateURLs(text))
    texts.push_back(url.text());
  return texts;
}

// Dereferences the parse result without checking it, so only literals that parse are passed in.
Url url(std::string_view text) { return *Url::parse(text); }

}  // namespace

// Pins each service's name, its position in the table and its host count, so any change to the
// table must be repeated here.
TEST(MeetingLinkDetector, TableHasTheKnownServicesInOrder) {
  std::vector<std::pair<std::string, std::size_t>> expected = {
      {"Zoom", 2},         {"Google Meet", 1},  {"Microsoft Teams", 3}, {"Webex", 1},
      {"GoTo Meeting", 3}, {"Slack", 1},        {"Whereby", 1},         {"Jitsi", 1},
      {"Around", 1},       {"BlueJeans", 1},    {"RingCentral", 1},     {"Amazon Chime", 1},
      {"Discord", 2},      {"FaceTime", 1},     {"Skype", 1},           {"Google Hangouts", 1},
      {"Dialpad", 2},      {"Zoho Meeting", 2}, {"Livestorm", 1},       {"Gather", 1},
      {"Tuple", 1},        {"Pop", 1},          {"Riverside", 1},       {"StreamYard", 1},
      {"Vowel", 1},        {"Butter", 1},       {"Demio", 1},           {"Cal.com Video", 1},
      {"Doxy.me", 1},      {"Lifesize", 1},     {"Pexip", 2},           {"WhatsApp", 1},
      {"Luma", 1},
  };
  const auto& services = MeetingLinkDetector::services();
  ASSERT_EQ(services.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(services[i].name, expected[i].first);
    EXPECT_EQ(services[i].hosts.size(), expected[i].second) << services[i].name;
  }
}

// Every host of the table recognises a link to it as its own row, so no row shadows another.
TEST(MeetingLinkDetector, EveryHostRecognisesItsOwnLinks) {
  for (const auto& service : MeetingLinkDetector::services()) {
    for (const auto& host : service.hosts) {
      // A row without path prefixes gets an arbitrary path. Otherwise the first prefix plus 123
      // must match.
      std::string path = host.pathPrefixes.empty() ? "/room-42" : host.pathPrefixes.front() + "123";
      std::string link = "https://" + host.host + path;
      auto found = detectIn("Join: " + link + " today");
      ASSERT_TRUE(found) << link;
      EXPECT_EQ(found->service, service.name) << link;
      EXPECT_EQ(found->url.text(), link);
      // A subdomain of each host has to resolve to the same service, just as us02web.zoom.us does.
      EXPECT_EQ(detectIn("https://sub." + host.host + path)->service, service.name) << link;
    }
  }
}

TEST(MeetingLinkDetector, RecognisesByHostAndPathPrefix) {
  struct Case {
    std::string text;
    std::optional<std::string> service;
  };
  // Hosts and path prefixes compare in any letter case, and /j with nothing after it fails. A host
  // must match whole labels at the end, which rejects notzoom.us and meet.google.com.evil.example.
  // Only http and https links count.
  std::vector<Case> cases = {
      {"https://us02web.zoom.us/j/123456789?pwd=abc", "Zoom"},
      {"https://zoom.us/webinar/register/WN_abc", std::nullopt},
      {"https://zoom.us/j", std::nullopt},
      {"https://ZOOM.US/J/123", "Zoom"},
      {"HTTPS://Meet.Google.com/abc-defg-hij", "Google Meet"},
      {"https://notzoom.us/j/123", std::nullopt},
      {"https://meet.google.com.evil.example/abc", std::nullopt},
      {"https://discord.gg/anything", "Discord"},
      {"https://discord.com/channels/1/2", "Discord"},
      {"https://discord.com/invite/abc", std::nullopt},
      {"https://app.slack.com/huddle/T1/C2", "Slack"},
      {"https://app.slack.com/client/T1/C2", std::nullopt},
      {"https://lu.ma/join/abc", "Luma"},
      {"https://lu.ma/event/abc", std::nullopt},
      {"https://app.cal.com/video/abc", "Cal.com Video"},
      {"http://meet.jit.si/room", "Jitsi"},
      {"ftp://zoom.us/j/1", std::nullopt},
      {"no link here at all", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto found = detectIn(c.text);
    EXPECT_EQ(found ? std::optional(found->service) : std::nullopt, c.service) << c.text;
  }
}

// A URL field that belongs to a service wins over the texts. One that belongs to no service, such
// as the agenda link, is ignored, and the texts are then searched in the order given.
TEST(MeetingLinkDetector, SearchesUrlFieldThenTextsInOrder) {
  std::optional<std::string> location = "Room 4 or https://teams.microsoft.com/l/meetup-join/abc";
  std::optional<std::string> notes = "https://meet.google.com/abc-defg-hij";
  auto zoom = url("https://zoom.us/j/123");

  EXPECT_EQ(MeetingLinkDetector::detect({location, notes}, zoom), (MeetingLink{"Zoom", zoom}));
  EXPECT_EQ(MeetingLinkDetector::detect({location, notes}, std::nullopt)->service, "Microsoft Teams");
  EXPECT_EQ(MeetingLinkDetector::detect({std::nullopt, notes}, std::nullopt)->service, "Google Meet");
  EXPECT_EQ(MeetingLinkDetector::detect({notes, location}, url("https://example.com/agenda"))->service, "Google Meet");
  EXPECT_FALSE(MeetingLinkDetector::detect({}, std::nullopt));
}

// Unknown links do not stop the search, and the full stop after the Zoom link that follows is
// trimmed.
TEST(MeetingLinkDetector, LaterLinksAreTriedWhenEarlierOnesAreUnknown) {
  auto found = detectIn(
      "Register at https://zoom.us/webinar/register/x, agenda https://example.com, "
      "then join https://zoom.us/my/alice.");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->url.text(), "https://zoom.us/my/alice");
}

TEST(MeetingLinkDetector, CandidatesLoseTrailingPunctuationAndEntities) {
  // Trailing brackets, full stops and exclamation marks are dropped, and &amp; becomes &.
  EXPECT_EQ(candidateTexts("(see https://zoom.us/j/1).  And https://a.example/x?y=1&amp;z=2!"),
            (std::vector<std::string>{"https://zoom.us/j/1", "https://a.example/x?y=1&z=2"}));
  // A quoted href ends at its closing quote.
  EXPECT_EQ(candidateTexts("<a href=\"https://meet.google.com/abc\">join</a>"),
            (std::vector<std::string>{"https://meet.google.com/abc"}));
  EXPECT_EQ(candidateTexts("'https://a.example/p'*; `http://b.example`"),
            (std::vector<std::string>{"https://a.example/p", "http://b.example"}));
  // Characters a URL cannot hold end the link instead of spoiling it.
  EXPECT_EQ(candidateTexts("\u201Chttps://zoom.us/j/123\u201D and https://c.example/\u2026"),
            (std::vector<std::string>{"https://zoom.us/j/123", "https://c.example/"}));
  // These produce nothing: starts without a host, unknown schemes such as httpx and hxxp, and a
  // host with an unclosed bracket.
  EXPECT_EQ(candidateTexts("http:// https:// httpx://a hxxp://b https://[broken http://ok.example"),
            (std::vector<std::string>{"http://ok.example"}));
}

TEST(MeetingLinkDetector, LooksThroughRedirectWrappers) {
  // The outlook.com wrapper carries its target in url=, and Google's /url carries it in q=. The
  // target is percent-decoded, &amp; in the wrapper does not hurt, and the unwrapped target is
  // trimmed like any other candidate.
  std::string teams = "https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc%40thread.v2/0?context=%7b%7d";
  std::string safeLink = "https://nam12.safelinks.protection.outlook.com/?url=" + Url::percentEncode(teams) +
                         "&amp;data=05%7C01&amp;reserved=0";
  auto found = detectIn("Click here to join the meeting <" + safeLink + ">");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->service, "Microsoft Teams");
  EXPECT_EQ(found->url.text(), teams);

  std::string google =
      "https://www.google.com/url?q=" + Url::percentEncode("https://meet.google.com/abc-defg-hij") + "&sa=D";
  EXPECT_EQ(detectIn(google)->url.text(), "https://meet.google.com/abc-defg-hij");
  EXPECT_EQ(candidateTexts("https://google.com/url?q=" + Url::percentEncode("https://zoom.us/j/1).")),
            (std::vector<std::string>{"https://zoom.us/j/1"}));

  // A wrapper around a wrapper is opened both times.
  std::string nested =
      "https://google.com/url?q=" + Url::percentEncode("https://eur01.safelinks.protection.outlook.com/?url=" +
                                                       Url::percentEncode("https://zoom.us/j/9"));
  EXPECT_EQ(detectIn(nested)->url.text(), "https://zoom.us/j/9");
}

// Some wrappers stay as the candidate itself and detect nothing: one with a mailto target, a
// missing or valueless parameter, a /search path, or the maps.google.com host.
TEST(MeetingLinkDetector, KeepsWrappersWithoutAUsableTarget) {
  std::vector<std::string> wrappers = {
      "https://nam12.safelinks.protection.outlook.com/?url=mailto%3Aa%40b.example",
      "https://nam12.safelinks.protection.outlook.com/?data=1",
      "https://nam12.safelinks.protection.outlook.com/?url",
      "https://www.google.com/search?q=" + Url::percentEncode("https://zoom.us/j/1"),
      "https://maps.google.com/url?q=" + Url::percentEncode("https://zoom.us/j/1"),
  };
  for (const auto& wrapper : wrappers) {
    EXPECT_EQ(candidateTexts(wrapper), (std::vector<std::string>{wrapper}));
    EXPECT_FALSE(detectIn(wrapper)) << wrapper;
  }
}

// Four layers of wrapping are opened only three times. That leaves one Google wrapper, which
// matches no service.
TEST(MeetingLinkDetector, UnwrapsAtMostThreeTimes) {
  std::string link = "https://zoom.us/j/1";
  for (int i = 0; i < 4; ++i)
    link = "https://google.com/url?q=" + Url::percentEncode(link);
  auto candidates = MeetingLinkDetector::candidateURLs(link);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].text(), "https://google.com/url?q=" + Url::percentEncode("https://zoom.us/j/1"));
  EXPECT_FALSE(detectIn(link));
}

// enrich replaces an existing join link with the detected one, and clears it when no meeting link
// is found.
TEST(MeetingLinkDetector, EnrichReplacesTheJoinLink) {
  MeetingEvent event;
  event.location = "Room 4";
  event.notes = "Dial in: https://zoom.us/j/555";
  event.joinLink = MeetingLink{"Old", url("https://old.example")};
  EXPECT_EQ(MeetingLinkDetector::enrich(event).joinLink, (MeetingLink{"Zoom", url("https://zoom.us/j/555")}));

  event.notes = "Nothing to join";
  EXPECT_FALSE(MeetingLinkDetector::enrich(event).joinLink);
}

// Tens of thousands of almost-links and a path of 100000 characters must not cut the result short.
// The whole tail is kept, and noise alone finds nothing.
TEST(MeetingLinkDetector, LongTextsWithManyLinkStartsStayCorrect) {
  std::string noise;
  for (int i = 0; i < 20000; ++i)
    noise += "http:/ https:/x hhttp ";
  std::string tail(100000, 'a');
  EXPECT_EQ(detectIn(noise + "https://meet.google.com/" + tail)->url.text(), "https://meet.google.com/" + tail);
  EXPECT_FALSE(detectIn(noise));
}
