#include "app/slack/NetworkSlackHTTP.h"

#include "platform/network/LimitedTransfer.h"

#include <QNetworkRequest>

namespace pondrel {

namespace {

// Slack's answers to these calls are a few hundred bytes; a larger one is not one of them.
constexpr qint64 kMaxAnswerBytes = 1 << 20;

}  // namespace

QCoro::Task<Result<SlackHTTP::Answer, SlackError>> NetworkSlackHTTP::send(SlackRequest request) {
  QNetworkRequest qRequest(QUrl(QString::fromStdString(request.url)));
  for (const auto& [name, value] : request.headers)
    qRequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  qRequest.setTransferTimeout(request.timeoutSeconds * 1000);
  qRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  Result<NetworkAnswer, std::string> answer =
      (co_await sendLimited(network_, std::move(qRequest), QByteArray::fromStdString(request.body), kMaxAnswerBytes))
          .answer();
  if (!answer)
    co_return SlackError::network(answer.error());
  co_return Answer{answer.value().body.toStdString(), answer.value().status};
}

}  // namespace pondrel
