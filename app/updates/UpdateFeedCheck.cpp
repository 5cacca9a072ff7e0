#include "app/updates/UpdateFeedCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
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

UpdateFeedCheck::~UpdateFeedCheck() { abort(); }

UpdateFeedCheck::Outcome UpdateFeedCheck::judge(std::string_view feedText, std::string_view appVersion) {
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
  abort();
  done_ = std::move(done);
  tooLarge_ = false;
  QNetworkRequest request(feed_);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  reply_ = network_.get(request);
  connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
    if (received > kMaxFeedBytes || total > kMaxFeedBytes) {
      tooLarge_ = true;
      reply_->abort();
    }
  });
  connect(reply_, &QNetworkReply::finished, this, &UpdateFeedCheck::finish);
  limit_.start();
}

void UpdateFeedCheck::abort() {
  limit_.stop();
  if (!reply_)
    return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

void UpdateFeedCheck::finish() {
  QNetworkReply* reply = reply_;
  if (!reply)
    return;
  reply_ = nullptr;
  reply->deleteLater();
  limit_.stop();

  Outcome outcome;
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  QByteArray body = reply->read(kMaxFeedBytes + 1);
  if (tooLarge_ || body.size() > kMaxFeedBytes)
    outcome = failed("The feed is larger than 1 MiB.");
  else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
    outcome = failed("The feed answered HTTP " + std::to_string(status.toInt()) + ".");
  else if (reply->error() != QNetworkReply::NoError)
    outcome = failed(reply->errorString().toStdString());
  else
    outcome = judge(body.toStdString(), appVersion_);
  report(outcome);
}

void UpdateFeedCheck::giveUp() {
  if (!reply_)
    return;
  abort();
  report({Outcome::Kind::noAnswer, std::nullopt, "No answer from the feed after 30 seconds."});
}

void UpdateFeedCheck::report(const Outcome& outcome) {
  if (auto done = std::move(done_))
    done(outcome);
}

}  // namespace pondrel
