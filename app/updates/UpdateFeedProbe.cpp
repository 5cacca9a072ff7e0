/*
 * Runs one update-feed check from the command line and turns its outcome into printed lines and an
 * exit status. run first stops on a build with no feed, or on a feed address that feedURL rejects.
 * It then prints the app version and feed, starts an UpdateFeedCheck, and waits in a local
 * QEventLoop until the check's callback stores an outcome and quits the loop. A network manager
 * given to the constructor is used as it is; without one, run makes its own and owns it for the
 * length of the call.
 */
#include "app/updates/UpdateFeedProbe.h"

#include "app/updates/UpdateFeedCheck.h"
#include "core/base/Text.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>
#include <ostream>

namespace pondrel {

namespace {

// The three statuses the header promises: 0, 1 and 2.
enum ExitStatus { kUpdateFound = 0, kNoUpdate = 1, kOther = 2 };

/// Text from the feed or the network is written as one line.
std::string oneLine(std::string_view text) { return text::escapedControls(text); }

}  // namespace

UpdateFeedProbe::UpdateFeedProbe(UpdateFeedSettings settings, QNetworkAccessManager* network,
                                 std::chrono::milliseconds answerTimeout)
    : settings_(std::move(settings)), network_(network), answerTimeout_(answerTimeout) {}

int UpdateFeedProbe::run(std::ostream& out) {
  if (!settings_.isConfigured()) {
    out << noFeedLine << "\n" << std::flush;
    return kOther;
  }
  std::optional<QUrl> feed = settings_.feedURL();
  if (!feed) {
    out << "Could not start the updater: The update feed address is not an http or https address.\n" << std::flush;
    return kOther;
  }
  // An empty version prints as "?", so the line reads "This app is ?. Feed: …".
  out << "This app is " << (settings_.appVersion.empty() ? "?" : settings_.appVersion)
      << ". Feed: " << oneLine(settings_.feedAddress) << "\n"
      << std::flush;

  // Set only when run has to make its own manager. It is declared before check, so it is destroyed
  // after the check that uses it.
  std::unique_ptr<QNetworkAccessManager> ownNetwork;
  QNetworkAccessManager* network = network_;
  if (!network) {
    ownNetwork = std::make_unique<QNetworkAccessManager>();
    network = ownNetwork.get();
  }

  // The check ends by itself at the latest when its time limit is up.
  QEventLoop loop;
  std::optional<UpdateFeedCheck::Outcome> outcome;
  UpdateFeedCheck check(*network, *feed, settings_.appVersion, answerTimeout_);
  check.start([&](const UpdateFeedCheck::Outcome& answer) {
    outcome = answer;
    loop.quit();
  });
  // start may call back before it returns, and a quit that comes before exec does not end a later
  // exec, so the loop is entered only while no outcome has arrived.
  if (!outcome)
    loop.exec();
  if (!outcome) {
    // The application quit under the probe.
    out << "The check failed: The check was stopped.\n" << std::flush;
    return kOther;
  }

  // Each listed kind returns its own status; failed breaks out to the line after the switch, as
  // would any kind not listed.
  switch (outcome->kind) {
  case UpdateFeedCheck::Outcome::Kind::updateFound:
    // An update without a file is still reported as found, with "no file" in place of the file.
    out << "Update found: " << oneLine(outcome->release->version) << " at "
        << (outcome->release->file ? oneLine(*outcome->release->file) : "no file") << "\n"
        << std::flush;
    return kUpdateFound;
  case UpdateFeedCheck::Outcome::Kind::noUpdate:
    out << "No update: " << oneLine(outcome->message) << "\n" << std::flush;
    return kNoUpdate;
  case UpdateFeedCheck::Outcome::Kind::noAnswer:
    out << outcome->message << "\n" << std::flush;
    return kOther;
  case UpdateFeedCheck::Outcome::Kind::failed:
    break;
  }
  out << "The check failed: " << oneLine(outcome->message) << "\n" << std::flush;
  return kOther;
}

}  // namespace pondrel
