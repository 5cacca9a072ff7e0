#pragma once

#include "core/base/Result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>

#include <optional>
#include <string>

class QNetworkAccessManager;

namespace pondrel {

/// An HTTP answer, whatever its status: 0 when the reply carried none.
struct NetworkAnswer {
  int status = 0;
  QByteArray body;
};

/// Sends `request`, a POST of `body` when one is given, else a GET, and aborts the transfer as
/// soon as the answer passes `maxBytes`. A failure of the transfer itself (connection,
/// time-out, TLS, an answer too long) gives the reply's error text; any HTTP answer is an
/// answer for the caller to read.
QCoro::Task<Result<NetworkAnswer, std::string>> sendLimited(QNetworkAccessManager& network, QNetworkRequest request,
                                                            std::optional<QByteArray> body, qint64 maxBytes);

}  // namespace pondrel
