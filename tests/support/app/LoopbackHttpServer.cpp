#include "support/app/LoopbackHttpServer.h"

#include <QHostAddress>

namespace pondrel::testing {

LoopbackHttpServer::LoopbackHttpServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

QUrl LoopbackHttpServer::url(const QString& path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void LoopbackHttpServer::answer(int status, QByteArray body, QByteArray contentType) {
  status_ = status;
  body_ = std::move(body);
  contentType_ = std::move(contentType);
  silent_ = false;
}

void LoopbackHttpServer::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      pending_.erase(socket);
      socket->deleteLater();
    });
  }
}

void LoopbackHttpServer::read(QTcpSocket* socket) {
  QByteArray& request = pending_[socket];
  request += socket->readAll();
  qsizetype end = request.indexOf("\r\n\r\n");
  if (end < 0)
    return;
  ++requests_;
  lastRequestLine_ = request.left(request.indexOf("\r\n"));
  request.clear();
  if (silent_)
    return;
  QByteArray response = "HTTP/1.1 " + QByteArray::number(status_) + (status_ < 400 ? " OK" : " Error") + "\r\n";
  response += "Content-Type: " + contentType_ + "\r\n";
  response += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
  response += "Connection: close\r\n\r\n";
  response += body_;
  socket->write(response);
  socket->disconnectFromHost();
}

}  // namespace pondrel::testing
