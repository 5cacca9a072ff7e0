#include "platform/desktop/LoopbackRedirectListener.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>

namespace pondrel {

namespace {

// A redirect is one short GET; anything longer than this is not one.
constexpr qsizetype kMaxHeadBytes = 16 * 1024;
// Browsers open a few speculative connections; more than this at once is not a browser.
constexpr int kMaxOpenConnections = 16;

QByteArray page(const char* message) {
  return QByteArray(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Pondrel</title></head>"
             "<body><p>") +
         message + "</p></body></html>\n";
}

// Compares without stopping at the first difference, so the time taken tells nothing about
// how much of a guessed state was right.
bool sameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

LoopbackRedirectListener::LoopbackRedirectListener(std::string path, std::string expectedState,
                                                   std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), path_(std::move(path)), expectedState_(std::move(expectedState)), timeout_(timeout) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { finish({Outcome::timedOut, std::nullopt}); });
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackRedirectListener::acceptConnections);
}

LoopbackRedirectListener::~LoopbackRedirectListener() = default;

bool LoopbackRedirectListener::listen() {
  if (isFinished() || server_.isListening())
    return false;
  // Only this computer's loopback address: the redirect never leaves the machine.
  if (!server_.listen(QHostAddress::LocalHost, 0))
    return false;
  timer_.start(timeout_);
  return true;
}

std::string LoopbackRedirectListener::redirectURI() const {
  return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path_;
}

void LoopbackRedirectListener::cancel() { finish({Outcome::cancelled, std::nullopt}); }

void LoopbackRedirectListener::acceptConnections() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // Answered connections leave the server's children, so these are the waiting ones.
    if (isFinished() || server_.findChildren<QTcpSocket*>().size() > kMaxOpenConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto head = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
      head->append(socket->readAll());
      qsizetype end = head->indexOf("\r\n\r\n");
      if ((end < 0 ? head->size() : end) > kMaxHeadBytes) {
        QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        respond(socket, 431, "Request Header Fields Too Large", page("The request was too long."));
      } else if (end >= 0) {
        // One request per connection; what follows it is never read.
        QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        handleRequest(socket, head->first(end));
      }
    });
  }
}

void LoopbackRedirectListener::handleRequest(QTcpSocket* socket, const QByteArray& head) {
  qsizetype lineEnd = head.indexOf("\r\n");
  QList<QByteArray> requestLine = (lineEnd < 0 ? head : head.first(lineEnd)).split(' ');
  if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/")) {
    respond(socket, 400, "Bad Request", page("The request could not be read."));
    return;
  }
  if (requestLine[0] != "GET") {
    respond(socket, 405, "Method Not Allowed", page("Only GET is answered here."));
    return;
  }
  const QByteArray& targetText = requestLine[1];
  auto target = Url::parse(std::string_view(targetText.constData(), static_cast<std::size_t>(targetText.size())));
  if (!target || !targetText.startsWith('/') || target->hasAuthority() || target->path() != path_) {
    respond(socket, 404, "Not Found", page("Nothing is here."));
    return;
  }
  auto state = target->queryValue("state");
  if (!state || !sameSecret(*state, expectedState_)) {
    respond(socket, 400, "Bad Request",
            page("This sign-in did not match the one Pondrel started. Return to Pondrel and try again."));
    finish({Outcome::stateMismatch, std::nullopt});
    return;
  }
  respond(socket, 200, "OK", page("You can close this page and return to Pondrel."));
  finish({Outcome::redirected, std::move(target)});
}

void LoopbackRedirectListener::respond(QTcpSocket* socket, int status, const char* reason, const QByteArray& body) {
  QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                        "\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n"
                        "Content-Length: " +
                        QByteArray::number(body.size()) +
                        "\r\n"
                        "Cache-Control: no-store\r\n"
                        "Referrer-Policy: no-referrer\r\n"
                        "Connection: close\r\n\r\n" +
                        body;
  // The answer outlives the listener, so that closing the listener never cuts the page off.
  socket->setParent(nullptr);
  socket->write(response);
  socket->disconnectFromHost();
  if (socket->state() == QAbstractSocket::UnconnectedState)
    socket->deleteLater();
}

void LoopbackRedirectListener::finish(Result result) {
  if (isFinished())
    return;
  result_ = std::move(result);
  timer_.stop();
  server_.close();
  // Connections that have not sent a whole request yet are not going to be answered.
  for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
    socket->disconnect(this);
    socket->abort();
  }
  emit finished();
}

}  // namespace pondrel
