#include "platform/network/LimitedTransfer.h"

#include "platform/system/LaterDeleter.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace pondrel {

QCoro::Task<Result<NetworkAnswer, std::string>> sendLimited(QNetworkAccessManager& network, QNetworkRequest request,
                                                            std::optional<QByteArray> body, qint64 maxBytes) {
  std::unique_ptr<QNetworkReply, LaterDeleter> reply(body ? network.post(request, *body) : network.get(request));
  QNetworkReply* watched = reply.get();
  QObject::connect(watched, &QNetworkReply::downloadProgress, watched, [watched, maxBytes](qint64 received, qint64) {
    if (received > maxBytes)
      watched->abort();
  });
  co_await watched;

  // Errors below 201 are the transfer's own (connection, time-out, TLS, cancellation); from
  // there on they describe an HTTP answer, which the caller reads.
  QNetworkReply::NetworkError error = watched->error();
  if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
    co_return watched->errorString().toStdString();
  QVariant status = watched->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  co_return NetworkAnswer{status.isValid() ? status.toInt() : 0, watched->readAll()};
}

}  // namespace pondrel
