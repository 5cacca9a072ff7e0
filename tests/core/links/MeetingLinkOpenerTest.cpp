/*
 * Tests MeetingLinkOpener, which turns browser meeting links into app links. zoomAppURL builds a
 * zoommtg join URL, teamsAppURL swaps the scheme for msteams, and appURL picks between them
 * according to AlertSettings. A link that is not https, or not on a recognised host and path,
 * gives nullopt.
 */
#include "core/links/MeetingLinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pondrel;

namespace {

// Compares results as text, and nullopt passes through unchanged.
std::optional<std::string> rewritten(std::optional<Url> url) { return url ? std::optional(url->text()) : std::nullopt; }

Url url(std::string_view text) { return *Url::parse(text); }

}  // namespace

TEST(MeetingLinkOpener, RewritesZoomMeetingLinks) {
  struct Case {
    std::string link;
    std::optional<std::string> app;
  };
  // The host is lowercased. /j/ and /w/ match in any case and despite a doubled slash, the number
  // must be all digits, and later path parts are ignored. Only the first pwd counts and it stays
  // encoded; an empty one is dropped. tk follows pwd, and uname is dropped. /my/ and /s/ links are
  // not rewritten.
  std::vector<Case> cases = {
      {"https://zoom.us/j/123?pwd=abc.1&uname=x", "zoommtg://zoom.us/join?action=join&confno=123&pwd=abc.1"},
      {"https://Us02Web.ZOOM.us/w/987?tk=t0k&pwd=p",
       "zoommtg://us02web.zoom.us/join?action=join&confno=987&pwd=p&tk=t0k"},
      {"HTTPS://zoom.us//J/123/extra", "zoommtg://zoom.us/join?action=join&confno=123"},
      {"https://agency.zoomgov.com/j/42", "zoommtg://agency.zoomgov.com/join?action=join&confno=42"},
      {"https://zoom.us/j/123?pwd=&pwd=second", "zoommtg://zoom.us/join?action=join&confno=123"},
      {"https://zoom.us/j/123?pwd=a%2Bb&pwd=second", "zoommtg://zoom.us/join?action=join&confno=123&pwd=a%2Bb"},
      {"https://zoom.us/my/alice", std::nullopt},
      {"https://zoom.us/s/123", std::nullopt},
      {"https://zoom.us/j/12a3", std::nullopt},
      {"https://zoom.us/j/", std::nullopt},
      {"http://zoom.us/j/123", std::nullopt},
      {"https://notzoom.us/j/123", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rewritten(MeetingLinkOpener::zoomAppURL(url(c.link))), c.app) << c.link;
}

TEST(MeetingLinkOpener, RewritesTeamsMeetingLinks) {
  struct Case {
    std::string link;
    std::optional<std::string> app;
  };
  // Everything after the scheme is kept as it is, including case, query and fragment. Only
  // meetup-join and meet paths on the listed hosts qualify, so channel links and the eu host do
  // not.
  std::vector<Case> cases = {
      {"https://teams.microsoft.com/l/meetup-join/19%3ameeting%40thread.v2/0?context=%7b%7d#x",
       "msteams://teams.microsoft.com/l/meetup-join/19%3ameeting%40thread.v2/0?context=%7b%7d#x"},
      {"HTTPS://TEAMS.LIVE.COM/meet/123?p=abc", "msteams://TEAMS.LIVE.COM/meet/123?p=abc"},
      {"https://gov.teams.microsoft.us/l/meetup-join/abc", "msteams://gov.teams.microsoft.us/l/meetup-join/abc"},
      {"https://teams.microsoft.com/l/channel/abc", std::nullopt},
      {"https://eu.teams.microsoft.com/l/meetup-join/abc", std::nullopt},
      {"http://teams.microsoft.com/l/meetup-join/abc", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rewritten(MeetingLinkOpener::teamsAppURL(url(c.link))), c.app) << c.link;
}

TEST(MeetingLinkOpener, SettingsChooseWhichRewritesApply) {
  Url zoom = url("https://zoom.us/j/1");
  Url teams = url("https://teams.microsoft.com/l/meetup-join/a");
  Url meet = url("https://meet.google.com/abc");
  // Default settings enable both rewrites, each flag turns off only its own service, and Google
  // Meet never gets an app link.
  AlertSettings settings;
  EXPECT_EQ(rewritten(MeetingLinkOpener::appURL(zoom, settings)), "zoommtg://zoom.us/join?action=join&confno=1");
  EXPECT_EQ(rewritten(MeetingLinkOpener::appURL(teams, settings)), "msteams://teams.microsoft.com/l/meetup-join/a");
  EXPECT_FALSE(MeetingLinkOpener::appURL(meet, settings));

  settings.openZoomInApp = false;
  EXPECT_FALSE(MeetingLinkOpener::appURL(zoom, settings));
  EXPECT_TRUE(MeetingLinkOpener::appURL(teams, settings));
  settings.openTeamsInApp = false;
  EXPECT_FALSE(MeetingLinkOpener::appURL(teams, settings));
}
