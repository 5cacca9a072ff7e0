/*
 * Builds every request sent to Slack and reads each answer into a connection or an error, keeping
 * no state. The sign-in address and the code-exchange and renewal forms serve the sign-in flow,
 * while statusRequest and jsonRequest carry the bearer token. checkAnswer, parseToken and
 * parseRenewal turn a body into Done, a SlackConnection or a SlackError. Token answers go through
 * readTokenAnswer, so one key of the wrong type anywhere makes the whole answer unreadable instead
 * of partly read.
 */
#include "app/slack/SlackRequests.h"

#include "core/base/Json.h"
#include "core/base/Text.h"
#include "platform/network/FormBody.h"
#include "platform/network/OAuthTokens.h"

#include <cmath>

namespace pondrel::SlackRequests {

namespace {

// The length statusRequest cuts the trimmed status text to.
constexpr std::size_t kStatusCharacters = 100;
constexpr std::string_view kStatusEmoji = ":spiral_calendar_pad:";

// Slack's answers: every key optional, other keys ignored; a key of the wrong type makes the
// answer unreadable.
struct PlainAnswer {
  std::optional<bool> ok;
  std::optional<std::string> error;
};

// top is the token pair at the root of the answer and user the pair under "authed_user". hasTeam
// records that a "team" object was present, even when it carried no name.
struct TokenAnswer {
  PlainAnswer plain;
  OAuthTokens top;
  std::optional<OAuthTokens> user;
  bool hasTeam = false;
  std::optional<std::string> teamName;
};

std::optional<Json> parseBody(std::string_view body) { return json::parse(body); }

bool readPlain(JsonObjectReader& reader, PlainAnswer& answer) {
  reader.read("ok", answer.ok).read("error", answer.error);
  return reader.ok();
}

// None when the body is not JSON or a read key at the top, under "authed_user" or under "team" has
// the wrong type. An absent "authed_user" or "team" just leaves its part empty.
std::optional<TokenAnswer> readTokenAnswer(std::string_view body) {
  auto json = parseBody(body);
  if (!json)
    return std::nullopt;
  TokenAnswer answer;
  JsonObjectReader reader(*json);
  if (!readPlain(reader, answer.plain) || !readOAuthTokens(reader, answer.top))
    return std::nullopt;
  if (const Json* user = reader.find("authed_user")) {
    JsonObjectReader userReader(*user);
    OAuthTokens pair;
    if (!readOAuthTokens(userReader, pair))
      return std::nullopt;
    answer.user = pair;
  }
  if (const Json* team = reader.find("team")) {
    JsonObjectReader teamReader(*team);
    teamReader.read("name", answer.teamName);
    if (!teamReader.ok())
      return std::nullopt;
    answer.hasTeam = true;
  }
  return answer;
}

// Turns a relative lifetime into Unix seconds: an expires_in of 43200 read at now 1700000000 gives
// 1700043200. A missing, infinite or NaN value gives none, which leaves expiresAt unset.
std::optional<double> expiry(const std::optional<double>& expiresIn, Date now) {
  if (!expiresIn || !std::isfinite(*expiresIn))
    return std::nullopt;
  return now.toUnix() + *expiresIn;
}

// The fallback when the body gives nothing usable, so the HTTP status is the only detail; a 502
// gives "Slack answered with an error (502).".
SlackError answeredWithError(int statusCode) {
  return SlackError::server("Slack answered with an error (" + std::to_string(statusCode) + ").");
}

// A form-encoded POST that asks for JSON back, with the fields encoded by formBody in the order
// given.
SlackRequest formRequest(std::string url, const FormFields& fields) {
  SlackRequest request;
  request.url = std::move(url);
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
  request.body = formBody(fields).toStdString();
  return request;
}

}  // namespace

// Built once on first use. The transparent comparator lets contains look up any string-like key.
const std::set<std::string, std::less<>>& signedOutErrors() {
  static const std::set<std::string, std::less<>> errors{"invalid_auth", "token_revoked", "account_inactive",
                                                         "not_authed", "token_expired"};
  return errors;
}

std::optional<Url> authorizeURL(const SlackConfig& config, std::string_view challenge, std::string_view state) {
  auto address = Url::parse(config.authorizeURL());
  // The configured address must be absolute with a host and carry no query or fragment, because
  // the parameters are appended after a "?", which would clash with an existing query or land
  // inside a fragment.
  if (!address || address->scheme().empty() || !address->hasAuthority() || address->host().empty() ||
      address->query() || address->fragment())
    return std::nullopt;
  std::vector<QueryItem> items{
      {"client_id", config.clientID},
      {"user_scope", std::string(SlackConfig::kUserScope)},
      {"redirect_uri", std::string(SlackConfig::kRedirectURI)},
      {"code_challenge", std::string(challenge)},
      {"code_challenge_method", "S256"},
      {"state", std::string(state)},
  };
  // Parsed again, so a joined text that does not parse as a URL still gives none.
  return Url::parse(address->text() + "?" + Url::encodedQuery(items));
}

SlackRequest tokenRequest(const SlackConfig& config, std::string_view code, std::string_view verifier) {
  return formRequest(config.tokenURL(), {
                                            {"client_id", config.clientID},
                                            {"code", std::string(code)},
                                            {"code_verifier", std::string(verifier)},
                                            {"redirect_uri", std::string(SlackConfig::kRedirectURI)},
                                        });
}

SlackRequest refreshRequest(const SlackConfig& config, std::string_view refreshToken) {
  return formRequest(config.tokenURL(), {
                                            {"grant_type", "refresh_token"},
                                            {"refresh_token", std::string(refreshToken)},
                                            {"client_id", config.clientID},
                                        });
}

SlackRequest jsonRequest(std::string url, std::string_view token) {
  SlackRequest request;
  request.url = std::move(url);
  request.headers = {{"Content-Type", "application/json; charset=utf-8"},
                     {"Authorization", "Bearer " + std::string(token)}};
  return request;
}

SlackRequest statusRequest(const SlackConfig& config, std::string_view token, std::string_view text, Date endsAt) {
  SlackRequest request = jsonRequest(config.profileSetURL(), token);
  // Truncates toward zero: 1700000000.9 becomes 1700000000, and -5.5 becomes -5.
  double seconds = std::trunc(endsAt.toUnix());
  Json profile = Json::object();
  profile["status_text"] = text::prefix(text::trimmed(text), kStatusCharacters);
  profile["status_emoji"] = kStatusEmoji;
  // A date beyond what the field can hold cannot come from a calendar; it is sent as 0.
  profile["status_expiration"] = std::fabs(seconds) < 9.0e15 ? static_cast<long long>(seconds) : 0LL;
  Json body = Json::object();
  body["profile"] = std::move(profile);
  // Keys come out sorted; text that is not UTF-8 is replaced rather than failing the request.
  request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  return request;
}

// A body that is not JSON, an "ok" of the wrong type, and "ok" false or absent with no "error" all
// end in the numbered sentence.
Result<Done, SlackError> checkAnswer(std::string_view body, int statusCode) {
  PlainAnswer answer;
  if (auto json = parseBody(body)) {
    JsonObjectReader reader(*json);
    if (readPlain(reader, answer)) {
      // Comparing the optional with true also rejects an absent "ok".
      if (answer.ok == true)
        return Done{};
      if (answer.error) {
        if (signedOutErrors().contains(*answer.error))
          return SlackError::signedOut();
        return SlackError::server(*answer.error);
      }
    }
  }
  return answeredWithError(statusCode);
}

Result<SlackConnection, SlackError> parseToken(std::string_view body, Date now) {
  auto answer = readTokenAnswer(body);
  if (!answer)
    return SlackError::server("Slack sent an answer the app could not read.");
  // An absent "ok" is a refusal just as false is.
  if (answer->plain.ok != true) {
    if (answer->plain.error)
      return SlackError::server(*answer->plain.error);
    return SlackError::server("Slack refused the sign-in.");
  }
  // Only the pair under "authed_user" counts here; a top-level access token is ignored.
  if (!answer->user || !answer->user->accessToken || answer->user->accessToken->empty())
    return SlackError::server("Slack returned no access token.");
  SlackConnection connection;
  connection.token = *answer->user->accessToken;
  // With no "team" object, or one without a name, the workspace shows as "Slack".
  connection.teamName = answer->hasTeam && answer->teamName ? *answer->teamName : "Slack";
  // The expiry is kept only together with a non-empty refresh token, so this answer never yields
  // an expiry without a way to renew.
  if (answer->user->refreshToken && !answer->user->refreshToken->empty()) {
    connection.refreshToken = answer->user->refreshToken;
    connection.expiresAt = expiry(answer->user->expiresIn, now);
  }
  return connection;
}

Result<SlackConnection, SlackError> parseRenewal(std::string_view body, int statusCode, const SlackConnection& previous,
                                                 Date now) {
  auto answer = readTokenAnswer(body);
  if (!answer)
    return SlackError::server("Slack sent an answer the app could not read.");
  if (answer->plain.ok != true) {
    // Unlike checkAnswer, any error code here means signedOut, not only those in signedOutErrors.
    if (answer->plain.error)
      return SlackError::signedOut();
    return answeredWithError(statusCode);
  }
  // The top-level pair comes first; the "authed_user" pair is used only when the top one has no
  // access token.
  const OAuthTokens* pair = &answer->top;
  if ((!pair->accessToken || pair->accessToken->empty()) && answer->user)
    pair = &*answer->user;
  if (!pair->accessToken || pair->accessToken->empty())
    return SlackError::server("Slack returned no access token.");
  SlackConnection renewed = previous;
  renewed.token = *pair->accessToken;
  // An answer without a new refresh token keeps the previous one. expiresAt is always replaced,
  // and becomes none when expires_in is missing.
  if (pair->refreshToken && !pair->refreshToken->empty())
    renewed.refreshToken = pair->refreshToken;
  renewed.expiresAt = expiry(pair->expiresIn, now);
  return renewed;
}

}  // namespace pondrel::SlackRequests
