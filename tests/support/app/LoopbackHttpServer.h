#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <map>

namespace pondrel::testing {

/// A one-route HTTP/1.1 server on 127.0.0.1 for tests: answers every request with the set
/// status and body and closes the connection, or, when silent, reads the request and never
/// answers. Runs on the thread's event loop.
class LoopbackHttpServer : public QObject {
public:
  LoopbackHttpServer();

  bool isListening() const { return server_.isListening(); }
  /// "http://127.0.0.1:PORT" followed by `path`.
  QUrl url(const QString& path = QStringLiteral("/")) const;

  void answer(int status, QByteArray body, QByteArray contentType = "application/json");
  void beSilent() { silent_ = true; }

  /// How many complete requests arrived.
  int requests() const { return requests_; }
  /// The first line of the last request ("GET /feed.json HTTP/1.1").
  QByteArray lastRequestLine() const { return lastRequestLine_; }

private:
  void accept();
  void read(QTcpSocket* socket);

  QTcpServer server_;
  int status_ = 200;
  QByteArray body_;
  QByteArray contentType_ = "application/json";
  bool silent_ = false;
  int requests_ = 0;
  QByteArray lastRequestLine_;
  std::map<QTcpSocket*, QByteArray> pending_;
};

}  // namespace pondrel::testing
