/*
 * Tests the pure request building and answer parsing behind Slack sign-in and status setting.
 * Covered here are the status request, the OAuth authorize address with its PKCE items, token and
 * refresh forms, answer checking, token and renewal parsing, the stored connection JSON and
 * reading the callback link. Whole values are compared, so key order in JSON bodies, item order in
 * queries and header order are all checked.
 */
#include "app/slack/SlackConnection.h"
#include "app/slack/SlackRequests.h"
#include "app/slack/SlackStatusService.h"
#include "core/base/Json.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

// Only base is set, so every other field, including the client id seen below, comes from
// SlackConfig's defaults.
SlackConfig config() {
  SlackConfig config;
  config.base = "https://slack.example";
  return config;
}

// A fixed now, so each expiry is exactly kNow plus expires_in.
const Date kNow = Date::fromUnix(1'772'400'000);

}  // namespace

// Text is trimmed at both ends, and the expiry keeps only whole seconds: 1772463600.9 is sent as
// 1772463600. Body keys come out in sorted order.
TEST(SlackRequests, StatusRequestTrimsTextAndDropsTheFraction) {
  SlackRequest request =
      SlackRequests::statusRequest(config(), "xoxp-1", "  Focus time\n", Date::fromUnix(1772463600.9));
  EXPECT_EQ(request.url, "https://slack.example/api/users.profile.set");
  EXPECT_EQ(request.body, R"({"profile":{"status_emoji":":spiral_calendar_pad:","status_expiration":1772463600,)"
                          R"("status_text":"Focus time"}})");
  EXPECT_EQ(request.headers,
            (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json; charset=utf-8"},
                                                              {"Authorization", "Bearer xoxp-1"}}));
  EXPECT_EQ(request.timeoutSeconds, 30);
}

// The cut counts user-visible characters. 99 letters plus the two-code-point flag make 100, so the
// flag stays whole and "cc" is dropped.
TEST(SlackRequests, StatusTextIsCutToItsFirstHundredCharacters) {
  struct Case {
    std::string text;
    std::string sent;
  } cases[] = {
      {std::string(150, 'a'), std::string(100, 'a')},
      // A flag is two code points and one character: never cut inside it.
      {std::string(99, 'b') + "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA" + "cc",
       std::string(99, 'b') + "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"},
  };
  for (const auto& c : cases) {
    auto body = json::parse(SlackRequests::statusRequest(config(), "t", c.text, kNow).body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["profile"]["status_text"], c.sent);
  }
}

// Exactly six query items in this order, with user_scope and no scope item. A base that is not an
// address gives no URL.
TEST(SlackRequests, AuthorizeAddressHasExactlySixItemsInOrder) {
  auto address = SlackRequests::authorizeURL(config(), "CHAL", "STATE");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->host(), "slack.example");
  EXPECT_EQ(address->path(), "/oauth/v2/authorize");
  EXPECT_EQ(address->queryItems(), (std::vector<QueryItem>{{"client_id", "7305561048219.30648172955931"},
                                                           {"user_scope", "users.profile:write"},
                                                           {"redirect_uri", "pondrel://slack-auth"},
                                                           {"code_challenge", "CHAL"},
                                                           {"code_challenge_method", "S256"},
                                                           {"state", "STATE"}}));
  EXPECT_FALSE(address->queryValue("scope"));

  SlackConfig broken = config();
  broken.base = "not an address";
  EXPECT_FALSE(SlackRequests::authorizeURL(broken, "CHAL", "STATE"));
}

// Form values are percent-encoded, so the redirect's colon and slashes become %3A%2F%2F and the
// slash in the refresh token becomes %2F. The revoke request has an empty body and only a bearer
// token.
TEST(SlackRequests, TokenAndRenewalRequestsAreFormsWithoutSecret) {
  SlackRequest token = SlackRequests::tokenRequest(config(), "abc", "V");
  EXPECT_EQ(token.url, "https://slack.example/api/oauth.v2.access");
  EXPECT_EQ(token.body,
            "client_id=7305561048219.30648172955931&code=abc&code_verifier=V&redirect_uri=pondrel%3A%2F%2Fslack-auth");
  EXPECT_EQ(token.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(token.header("Accept"), "application/json");
  EXPECT_EQ(token.timeoutSeconds, 30);

  SlackRequest renewal = SlackRequests::refreshRequest(config(), "xoxe-1/r");
  EXPECT_EQ(renewal.url, token.url);
  EXPECT_EQ(renewal.body, "grant_type=refresh_token&refresh_token=xoxe-1%2Fr&client_id=7305561048219.30648172955931");

  SlackRequest revoke = SlackRequests::jsonRequest(config().revokeURL(), "xoxp-2");
  EXPECT_EQ(revoke.url, "https://slack.example/api/auth.revoke");
  EXPECT_TRUE(revoke.body.empty());
  EXPECT_EQ(revoke.header("Authorization"), "Bearer xoxp-2");
}

// ok:true wins even with status 500. token_revoked and invalid_auth mean signed out, and any other
// error code is passed on as is. A missing error, a non-JSON body or a non-boolean ok gives the
// generic message with the status.
TEST(SlackRequests, CheckAnswerReadsOkErrorsAndUnreadableAnswers) {
  struct Case {
    std::string body;
    int status;
    Result<Done, SlackError> result;
  } cases[] = {
      {R"({"ok":true})", 500, Done{}},
      {R"({"ok":false,"error":"token_revoked"})", 200, SlackError::signedOut()},
      {R"({"ok":false,"error":"invalid_auth"})", 200, SlackError::signedOut()},
      {R"({"ok":false,"error":"profile_set_failed"})", 200, SlackError::server("profile_set_failed")},
      {R"({"ok":false})", 200, SlackError::server("Slack answered with an error (200).")},
      {"<html><body>Bad gateway</body></html>", 502, SlackError::server("Slack answered with an error (502).")},
      {R"({"ok":"yes"})", 200, SlackError::server("Slack answered with an error (200).")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlackRequests::checkAnswer(c.body, c.status), c.result) << c.body;
  // Five error codes count as signed out; two of them appear above.
  EXPECT_EQ(SlackRequests::signedOutErrors().size(), 5u);
}

// The team name falls back to "Slack" when team or its name is missing, but an empty name is kept.
// With expires_in 43200, the expiry is kNow + 43200. A non-object authed_user counts as
// unreadable.
TEST(SlackRequests, ParseTokenReadsTheUserTokenAndTeam) {
  using Parsed = Result<SlackConnection, SlackError>;
  struct Case {
    std::string body;
    Parsed result;
  } cases[] = {
      {R"({"ok":true,"authed_user":{"access_token":"xoxp-1"},"team":{"name":"Acme"}})",
       SlackConnection{"xoxp-1", "Acme", std::nullopt, std::nullopt}},
      {R"({"ok":true,"authed_user":{"access_token":"xoxp-1"}})", SlackConnection{"xoxp-1", "Slack", {}, {}}},
      {R"({"ok":true,"authed_user":{"access_token":"xoxp-1"},"team":{}})", SlackConnection{"xoxp-1", "Slack", {}, {}}},
      {R"({"ok":true,"authed_user":{"access_token":"xoxp-1"},"team":{"name":""}})",
       SlackConnection{"xoxp-1", "", {}, {}}},
      {R"({"ok":true,"authed_user":{"access_token":"xoxe.xoxp-1","refresh_token":"xoxe-1-r","expires_in":43200}})",
       SlackConnection{"xoxe.xoxp-1", "Slack", "xoxe-1-r", kNow.toUnix() + 43200}},
      {R"({"ok":true,"authed_user":{"access_token":""}})", SlackError::server("Slack returned no access token.")},
      {R"({"ok":false,"error":"invalid_code"})", SlackError::server("invalid_code")},
      {"{}", SlackError::server("Slack refused the sign-in.")},
      {"not json", SlackError::server("Slack sent an answer the app could not read.")},
      {R"({"ok":true,"authed_user":"xoxp"})", SlackError::server("Slack sent an answer the app could not read.")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlackRequests::parseToken(c.body, kNow), c.result) << c.body;
}

// The new token may sit at the top level or under authed_user. The team always comes from
// previous, and a missing refresh token keeps r-old. An ok:false answer without an error code uses
// the status passed in, here 400.
TEST(SlackRequests, ParseRenewalReadsTheNewPairAtTopOrUnderTheUser) {
  using Parsed = Result<SlackConnection, SlackError>;
  const SlackConnection previous{"old", "Acme", "r-old", kNow.toUnix() + 10};
  struct Case {
    std::string body;
    Parsed result;
  } cases[] = {
      {R"({"ok":true,"access_token":"new","refresh_token":"r-new","expires_in":43200})",
       SlackConnection{"new", "Acme", "r-new", kNow.toUnix() + 43200}},
      {R"({"ok":true,"authed_user":{"access_token":"new","refresh_token":"r-new","expires_in":60}})",
       SlackConnection{"new", "Acme", "r-new", kNow.toUnix() + 60}},
      {R"({"ok":true,"access_token":"new","expires_in":60})",
       SlackConnection{"new", "Acme", "r-old", kNow.toUnix() + 60}},
      {R"({"ok":false,"error":"invalid_refresh_token"})", SlackError::signedOut()},
      {R"({"ok":false})", SlackError::server("Slack answered with an error (400).")},
      {R"({"ok":true})", SlackError::server("Slack returned no access token.")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlackRequests::parseRenewal(c.body, 400, previous, kNow), c.result) << c.body;
}

// Keys are written in sorted order, and the refresh token and expiry are written only when
// present. A missing teamName, a token that is not a string, or text that is not JSON all fail to
// load.
TEST(SlackConnection, StoredFormKeepsTheExtrasOnlyWhenPresent) {
  SlackConnection plain{"xoxp-1", "Acme", std::nullopt, std::nullopt};
  EXPECT_EQ(plain.toJson(), R"({"teamName":"Acme","token":"xoxp-1"})");
  EXPECT_EQ(SlackConnection::fromJson(plain.toJson()), plain);

  SlackConnection rotating{"xoxe.xoxp-1", "Acme", "xoxe-1-r", 1772463600};
  EXPECT_EQ(SlackConnection::fromJson(rotating.toJson()), rotating);

  EXPECT_FALSE(SlackConnection::fromJson(R"({"token":"xoxp-1"})"));
  EXPECT_FALSE(SlackConnection::fromJson(R"({"token":1,"teamName":"Acme"})"));
  EXPECT_FALSE(SlackConnection::fromJson("garbage"));
}

// access_denied means cancelled, and any other error is passed on. A missing, different or
// valueless first state is a mismatch, as is a link with no query at all. Only when the state
// matches does a missing or empty code give "no code".
TEST(SlackStatusService, CodeFromCallbackChecksErrorStateAndCode) {
  using Code = Result<std::string, SlackError>;
  struct Case {
    std::string link;
    Code result;
  } cases[] = {
      {"pondrel://slack-auth?code=c-1&state=S", std::string("c-1")},
      {"pondrel://slack-auth?error=access_denied&state=S", SlackError::cancelled()},
      {"pondrel://slack-auth?error=invalid_scope&state=S", SlackError::server("invalid_scope")},
      {"pondrel://slack-auth?code=c-1&state=OTHER", SlackError::server("Sign-in did not match the request.")},
      {"pondrel://slack-auth?code=c-1", SlackError::server("Sign-in did not match the request.")},
      {"pondrel://slack-auth?state&state=S&code=c-1", SlackError::server("Sign-in did not match the request.")},
      {"pondrel://slack-auth?state=S", SlackError::server("Sign-in returned no code.")},
      {"pondrel://slack-auth?state=S&code=", SlackError::server("Sign-in returned no code.")},
      {"pondrel://slack-auth", SlackError::server("Sign-in did not match the request.")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlackStatusService::code(*Url::parse(c.link), "S"), c.result) << c.link;
}
