#pragma once

#include "app/slack/SlackConfig.h"
#include "app/slack/SlackConnection.h"
#include "app/slack/SlackError.h"
#include "app/slack/SlackRequest.h"
#include "core/base/Date.h"
#include "core/base/Result.h"
#include "core/base/Url.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

/// Everything said to Slack's Web API and read from its answers, without state or clock:
/// the browser sign-in address (OAuth v2 with PKCE, user scope only), the code exchange, the
/// renewal of a rotating token, the status of the signed-in user and the revoke.
namespace pondrel::SlackRequests {

/// The error codes that mean the stored sign-in is gone.
const std::set<std::string, std::less<>>& signedOutErrors();

/// The sign-in page with exactly "client_id", "user_scope", "redirect_uri",
/// "code_challenge", "code_challenge_method" and "state", in this order; none when the
/// configured address is not one.
std::optional<Url> authorizeURL(const SlackConfig& config, std::string_view challenge, std::string_view state);

/// The code exchange: a form of "client_id", "code", "code_verifier", "redirect_uri"; no
/// client secret, as a public client with PKCE has none.
SlackRequest tokenRequest(const SlackConfig& config, std::string_view code, std::string_view verifier);

/// The renewal of a rotating token: a form of "grant_type", "refresh_token", "client_id".
SlackRequest refreshRequest(const SlackConfig& config, std::string_view refreshToken);

/// An authorised JSON POST without body.
SlackRequest jsonRequest(std::string url, std::string_view token);

/// users.profile.set: the text trimmed and cut to its first 100 characters, the calendar
/// emoji, and the end in whole seconds since 1970 (the fraction dropped), keys sorted.
SlackRequest statusRequest(const SlackConfig& config, std::string_view token, std::string_view text, Date endsAt);

/// Done when the answer says `ok`, whatever the HTTP status; else fails with `signedOut` for
/// the codes of `signedOutErrors`, another code as `server`, anything else as the numbered
/// sentence.
Result<Done, SlackError> checkAnswer(std::string_view body, int statusCode);

/// The connection from the code exchange's answer (the HTTP status is not consulted). A
/// rotating token's "refresh_token" and "expires_in" (counted from `now`) are kept when sent.
Result<SlackConnection, SlackError> parseToken(std::string_view body, Date now);

/// `previous` with the renewed token pair from a renewal's answer, read at the top level,
/// else under "authed_user". A refusal with an error code is `signedOut`.
Result<SlackConnection, SlackError> parseRenewal(std::string_view body, int statusCode, const SlackConnection& previous,
                                                 Date now);

}  // namespace pondrel::SlackRequests
