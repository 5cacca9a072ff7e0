#pragma once

#include <string>
#include <string_view>

namespace pondrel {

/// Where the Slack requests go and as which Slack app. The production values are settings of
/// the build; tests point `base` at a loopback server.
struct SlackConfig {
  static constexpr std::string_view kUserScope = "users.profile:write";
  static constexpr std::string_view kRedirectURI = "pondrel://slack-auth";
  static constexpr std::string_view kDefaultClientID = "7305561048219.30648172955931";

  /// Scheme and host (and port) of Slack's Web API, without a trailing "/".
  std::string base = "https://slack.com";
  std::string clientID = std::string(kDefaultClientID);

  std::string authorizeURL() const { return base + "/oauth/v2/authorize"; }
  std::string tokenURL() const { return base + "/api/oauth.v2.access"; }
  std::string profileSetURL() const { return base + "/api/users.profile.set"; }
  std::string revokeURL() const { return base + "/api/auth.revoke"; }

  /// The values this program was built with.
  static SlackConfig fromBuild();

  bool operator==(const SlackConfig&) const = default;
};

}  // namespace pondrel
