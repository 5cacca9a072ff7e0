#pragma once

#include "core/base/Result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace pondrel {

class RequestCancellation;

/// An HTTP answer, whatever its status: 0 when the reply carried none.
struct NetworkAnswer {
  int status = 0;
  QByteArray body;
};

/// All that one size-limited transfer came to, for the caller to read in its own words.
struct TransferOutcome {
  /// The HTTP status of the last answer, 0 when none came.
  int status = 0;
  /// What was received.
  QByteArray body;
  /// The reply's own error and its text; `NoError` when there was none.
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  std::string errorText;
  /// The answer said, or showed while it came, that it is longer than the limit, and the
  /// transfer was stopped.
  bool tooLarge = false;
  /// The transfer was stopped, or never sent, because the caller cancelled it.
  bool cancelled = false;

  /// The usual reading: a failure of the transfer itself (connection, time-out, TLS, an
  /// answer too long, a cancellation) gives the reply's error text; any HTTP answer is an
  /// answer for the caller to read.
  Result<NetworkAnswer, std::string> answer() const;
};

/// Sends `request`, a POST of `body` when one is given, else a GET, and aborts the transfer as
/// soon as the answer passes `maxBytes` or `cancel` (if given) is cancelled; a request
/// cancelled before it starts is not sent.
QCoro::Task<TransferOutcome> sendLimited(QNetworkAccessManager& network, QNetworkRequest request,
                                         std::optional<QByteArray> body, qint64 maxBytes,
                                         std::shared_ptr<RequestCancellation> cancel = nullptr);

}  // namespace pondrel
