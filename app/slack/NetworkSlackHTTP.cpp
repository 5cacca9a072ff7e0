#include "app/slack/NetworkSlackHTTP.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace pondrel {

namespace {

// Slack's answers to these calls are a few hundred bytes; a larger one is not one of them.
constexpr qint64 kMaxAnswerBytes = 1 << 20;

struct LaterDeleter {
  void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

QCoro::Task<Result<SlackHTTP::Answer, SlackError>> NetworkSlackHTTP::send(SlackRequest request) {
  QNetworkRequest qRequest(QUrl(QString::fromStdString(request.url)));
  for (const auto& [name, value] : request.headers)
    qRequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  qRequest.setTransferTimeout(request.timeoutSeconds * 1000);
  qRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  std::unique_ptr<QNetworkReply, LaterDeleter> reply(network_.post(qRequest, QByteArray::fromStdString(request.body)));
  QNetworkReply* watched = reply.get();
  QObject::connect(watched, &QNetworkReply::downloadProgress, watched, [watched](qint64 received, qint64) {
    if (received > kMaxAnswerBytes)
      watched->abort();
  });
  co_await watched;

  // Errors below 200 are the transfer's own (connection, time-out, TLS, proxy); from 200 on
  // they describe an HTTP answer, which the caller reads.
  QNetworkReply::NetworkError error = watched->error();
  if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
    co_return SlackError::network(watched->errorString().toStdString());
  QVariant status = watched->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  co_return Answer{watched->readAll().toStdString(), status.isValid() ? status.toInt() : 0};
}

}  // namespace pondrel
