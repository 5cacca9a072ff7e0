/*
 * Runs one feed download at a time. `start` cancels any earlier transfer, sends a size-limited
 * request with its own cancellation token and arms a single-shot timer. Whichever comes first
 * wins. A transfer result goes through `finish` and the timer through `giveUp`; either one clears
 * `running_`, stops the other path and hands an Outcome to `report`. `report` moves `done_` out,
 * so each callback runs at most once.
 */
#include "app/updates/UpdateFeedCheck.h"

#include "platform/network/LimitedTransfer.h"
#include "platform/network/RequestCancellation.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace pondrel {

namespace {

constexpr int kMaxRedirects = 5;

UpdateFeedCheck::Outcome failed(std::string message) {
  return {UpdateFeedCheck::Outcome::Kind::failed, std::nullopt, std::move(message)};
}

}  // namespace

UpdateFeedCheck::UpdateFeedCheck(QNetworkAccessManager& network, QUrl feed, std::string appVersion,
                                 std::chrono::milliseconds timeLimit, QObject* parent)
    : QObject(parent), network_(network), feed_(std::move(feed)), appVersion_(std::move(appVersion)) {
  limit_.setSingleShot(true);
  limit_.setInterval(timeLimit);
  connect(&limit_, &QTimer::timeout, this, &UpdateFeedCheck::giveUp);
}

// Cancels the token, so a transfer that ends after destruction does not reach `finish`.
UpdateFeedCheck::~UpdateFeedCheck() { abort(); }

UpdateFeedCheck::Outcome UpdateFeedCheck::judge(std::string_view feedText, std::string_view appVersion) {
  // Compares the version with itself only to run it through the feed's number rules. "1.4.2" gives
  // 0, while "dev" gives none and fails before the feed is read.
  if (!UpdateFeed::compareVersions(appVersion, appVersion))
    return failed("This build has no version to compare with.");
  std::optional<std::vector<UpdateRelease>> releases = UpdateFeed::parse(feedText);
  if (!releases)
    return failed("The feed is not an update feed.");
  if (std::optional<UpdateRelease> newest = UpdateFeed::newestAfter(*releases, appVersion))
    return {Outcome::Kind::updateFound, std::move(newest), {}};
  return {Outcome::Kind::noUpdate, std::nullopt,
          "Pondrel " + std::string(appVersion) + " is the newest version available."};
}

void UpdateFeedCheck::start(std::function<void(const Outcome&)> done) {
  // Cancels the earlier transfer's token, so its late reply cannot finish this check. The earlier
  // `done` is dropped uncalled.
  abort();
  done_ = std::move(done);
  QNetworkRequest request(feed_);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  // Skips any cached copy, so each check sees the feed as it is now.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  running_ = std::make_shared<RequestCancellation>();
  // A check stopped by `abort()` ends its transfer as cancelled and reports nothing.
  QCoro::connect(sendLimited(network_, request, std::nullopt, kMaxFeedBytes, running_), this,
                 [this, cancel = running_](const TransferOutcome& reply) {
                   // Tests the token captured for this transfer, not `running_`, so a reply from
                   // an older, cancelled transfer is ignored even after a new `start`.
                   if (!cancel->isCancelled())
                     finish(reply);
                 });
  limit_.start();
}

void UpdateFeedCheck::abort() {
  limit_.stop();
  // Moving it out makes `isRunning()` false at once.
  if (std::shared_ptr<RequestCancellation> running = std::move(running_))
    running->cancel();
}

void UpdateFeedCheck::finish(const TransferOutcome& reply) {
  running_.reset();
  limit_.stop();

  Outcome outcome;
  // Checked in this order: size, then HTTP status, then network error. A 404 reports "The feed
  // answered HTTP 404." A status of 0 means there is no HTTP status to judge, so the network error
  // text is used.
  if (reply.tooLarge || reply.body.size() > kMaxFeedBytes)
    outcome = failed("The feed is larger than 1 MiB.");
  else if (reply.status != 0 && (reply.status < 200 || reply.status > 299))
    outcome = failed("The feed answered HTTP " + std::to_string(reply.status) + ".");
  else if (reply.error != QNetworkReply::NoError)
    outcome = failed(reply.errorText);
  else
    outcome = judge(reply.body.toStdString(), appVersion_);
  report(outcome);
}

void UpdateFeedCheck::giveUp() {
  // A timeout that fires after `finish` has already cleared `running_` does nothing.
  if (!running_)
    return;
  abort();
  report({Outcome::Kind::noAnswer, std::nullopt, "No answer from the feed after 30 seconds."});
}

void UpdateFeedCheck::report(const Outcome& outcome) {
  // `done_` is emptied before the call, so a callback that calls `start` again installs its new
  // `done_` without it being cleared afterwards.
  if (auto done = std::move(done_))
    done(outcome);
}

}  // namespace pondrel
