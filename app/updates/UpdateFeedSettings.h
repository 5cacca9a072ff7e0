#pragma once

#include <QUrl>

#include <optional>
#include <string>

namespace pondrel {

/// Where the updater looks for releases. The feed address and the public key that signs the
/// releases are set when a release is built (PONDREL_UPDATE_FEED_URL,
/// PONDREL_UPDATE_PUBLIC_KEY); a developer build has neither and never checks.
struct UpdateFeedSettings {
  std::string feedAddress;
  std::string publicKey;
  /// This program's version, "1.2.0".
  std::string appVersion;

  /// Both the feed address and the public key are set.
  bool isConfigured() const { return !feedAddress.empty() && !publicKey.empty(); }

  /// The feed address when it is an absolute http or https address.
  std::optional<QUrl> feedURL() const;

  /// The values this program was built with.
  static UpdateFeedSettings fromBuild();

  bool operator==(const UpdateFeedSettings&) const = default;
};

}  // namespace pondrel
