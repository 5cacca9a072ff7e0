#pragma once

#include "app/updates/UpdateFeedCheck.h"
#include "app/updates/UpdateFeedSettings.h"

#include <chrono>
#include <iosfwd>

class QNetworkAccessManager;

namespace pondrel {

/// The "--check-update-feed" job: asks the feed once and reports on standard output what it
/// answered. Exit status 0 when an update was found, 1 when there is none, 2 for anything else
/// (no feed in this build, an unusable feed address, a failed check, no answer in time).
class UpdateFeedProbe {
public:
  /// What a build without a feed answers: the build settings that give it one.
  static constexpr const char* noFeedLine =
      "No update feed in this build. Configure the build with -DPONDREL_UPDATE_FEED_URL=<feed address> and "
      "-DPONDREL_UPDATE_PUBLIC_KEY=<public key> to check one.";

  /// `network` may be null: the probe then makes its own. The time-out is a parameter for tests.
  explicit UpdateFeedProbe(UpdateFeedSettings settings, QNetworkAccessManager* network = nullptr,
                           std::chrono::milliseconds answerTimeout = UpdateFeedCheck::kTimeLimit);

  /// Checks once, writing each message as one line to `out`, and answers the exit status.
  /// Waits in a local event loop, so a QCoreApplication must exist.
  int run(std::ostream& out);

private:
  UpdateFeedSettings settings_;
  QNetworkAccessManager* network_;
  std::chrono::milliseconds answerTimeout_;
};

}  // namespace pondrel
