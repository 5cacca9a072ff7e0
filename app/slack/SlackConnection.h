#pragma once

#include <optional>
#include <string>

namespace pondrel {

/// The stored result of a Slack sign-in. Slack gives a sign-in of this kind rotating tokens:
/// the access token then expires and the refresh token renews it; both extra fields are
/// absent for a token that does not expire.
struct SlackConnection {
  /// The user token (`authed_user.access_token`).
  std::string token;
  /// The workspace name shown in the settings.
  std::string teamName;
  std::optional<std::string> refreshToken;
  /// When the access token stops working, in seconds since 1970.
  std::optional<double> expiresAt;

  /// The stored form: a JSON object with "token" and "teamName", plus "refreshToken" and
  /// "expiresAt" only when present.
  std::string toJson() const;
  /// None unless "token" and "teamName" are texts; the extra keys are optional.
  static std::optional<SlackConnection> fromJson(std::string_view text);

  bool operator==(const SlackConnection&) const = default;
};

}  // namespace pondrel
