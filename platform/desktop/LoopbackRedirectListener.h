#pragma once

#include "core/base/Url.h"

#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <optional>
#include <string>

class QTcpSocket;

namespace pondrel {

/// Receives the redirect of one browser sign-in (RFC 8252): listens on 127.0.0.1 at a port
/// the system picks, takes GET requests for exactly one path, and finishes on the first of
/// them. A request whose "state" is not the one this sign-in sent finishes as a mismatch;
/// requests for other paths (a browser's favicon, say) get 404 and are otherwise ignored.
/// The browser gets a short page telling the user to return to Pondrel. After finishing, or
/// after the time-out, it stops listening and emits `finished` once.
class LoopbackRedirectListener : public QObject {
  Q_OBJECT

public:
  enum class Outcome { redirected, stateMismatch, timedOut, cancelled };
  struct Result {
    Outcome outcome = Outcome::cancelled;
    /// For `redirected`: the request target, such as "/oauth2redirect?code=…&state=…".
    std::optional<Url> target;
  };

  LoopbackRedirectListener(std::string path, std::string expectedState, std::chrono::milliseconds timeout,
                           QObject* parent = nullptr);
  ~LoopbackRedirectListener() override;

  /// Starts listening and the time-out; false when no port could be opened.
  bool listen();
  /// "http://127.0.0.1:PORT" followed by the path.
  std::string redirectURI() const;
  quint16 port() const { return server_.serverPort(); }
  bool isListening() const { return server_.isListening(); }

  /// Finishes as cancelled; nothing when already finished.
  void cancel();
  bool isFinished() const { return result_.has_value(); }
  const std::optional<Result>& result() const { return result_; }

signals:
  void finished();

private:
  void acceptConnections();
  void handleRequest(QTcpSocket* socket, const QByteArray& head);
  void respond(QTcpSocket* socket, int status, const char* reason, const QByteArray& page);
  void finish(Result result);

  std::string path_;
  std::string expectedState_;
  std::chrono::milliseconds timeout_;
  QTcpServer server_;
  QTimer timer_;
  std::optional<Result> result_;
};

}  // namespace pondrel
