#include "platform/network/LimitedTransfer.h"

#include "platform/network/RequestCancellation.h"
#include "platform/system/LaterDeleter.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>

namespace pondrel {

namespace {

constexpr const char* kTooLargeProperty = "pondrelAnswerTooLarge";
// What Qt says of a reply it was told to abort.
constexpr const char* kStoppedText = "Operation canceled";

TransferOutcome notSent() {
  TransferOutcome outcome;
  outcome.error = QNetworkReply::OperationCanceledError;
  outcome.errorText = kStoppedText;
  outcome.cancelled = true;
  return outcome;
}

void watchSize(QNetworkReply* reply, qint64 maxBytes) {
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
    if (received <= maxBytes && total <= maxBytes)
      return;
    reply->setProperty(kTooLargeProperty, true);
    reply->abort();
  });
}

}  // namespace

Result<NetworkAnswer, std::string> TransferOutcome::answer() const {
  // Errors below 201 are the transfer's own (connection, time-out, TLS, cancellation); from
  // there on they describe an HTTP answer, which the caller reads.
  if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
    return errorText;
  return NetworkAnswer{status, body};
}

QCoro::Task<TransferOutcome> sendLimited(QNetworkAccessManager& network, QNetworkRequest request,
                                         std::optional<QByteArray> body, qint64 maxBytes,
                                         std::shared_ptr<RequestCancellation> cancel) {
  if (cancel && cancel->isCancelled())
    co_return notSent();
  std::unique_ptr<QNetworkReply, LaterDeleter> reply(body ? network.post(request, *body) : network.get(request));
  QNetworkReply* watched = reply.get();
  watchSize(watched, maxBytes);
  if (cancel)
    QObject::connect(cancel.get(), &RequestCancellation::cancelled, watched, [watched] { watched->abort(); });
  co_await watched;

  TransferOutcome outcome;
  QVariant status = watched->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  outcome.status = status.isValid() ? status.toInt() : 0;
  // An aborted reply is closed and has nothing more to give.
  if (watched->isOpen())
    outcome.body = watched->readAll();
  outcome.error = watched->error();
  if (outcome.error != QNetworkReply::NoError)
    outcome.errorText = watched->errorString().toStdString();
  outcome.tooLarge = watched->property(kTooLargeProperty).toBool();
  // A short answer can be in whole before the abort takes; past the limit it is still none.
  if (outcome.tooLarge && outcome.error == QNetworkReply::NoError) {
    outcome.error = QNetworkReply::OperationCanceledError;
    outcome.errorText = kStoppedText;
  }
  outcome.cancelled = cancel && cancel->isCancelled();
  co_return outcome;
}

}  // namespace pondrel
