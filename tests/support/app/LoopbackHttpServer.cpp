/*
 * Runs the loopback server: each accepted socket gathers bytes in a buffer of its own until
 * parseRequest finds a whole head and the body its Content-Length announces. The request is then
 * recorded and answered once: from the queue first, else by the handler, else with a 500. The
 * answer is written by hand with a fixed reason phrase, a Content-Length that missingBytes may
 * inflate, and Connection: close, and the socket is closed only when the response asks for it.
 */
#include "support/app/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <cctype>
#include <memory>

namespace pondrel::testing {

namespace {

std::string lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  auto start = text.find_first_not_of(" \t");
  auto end = text.find_last_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// Parses a whole request from the buffer; false while it is still incomplete.
bool parseRequest(const std::string& buffer, LoopbackHttpServer::Request& request) {
  // The head ends at the first empty line; until it arrives nothing is parsed.
  auto headEnd = buffer.find("\r\n\r\n");
  if (headEnd == std::string::npos)
    return false;
  std::string head = buffer.substr(0, headEnd);
  auto lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  auto firstSpace = requestLine.find(' ');
  auto secondSpace = requestLine.find(' ', firstSpace + 1);
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  request.headers.clear();
  // Header lines start after the request line; a head that is only a request line has none.
  std::size_t position = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (position < head.size()) {
    auto next = head.find("\r\n", position);
    if (next == std::string::npos)
      next = head.size();
    std::string line = head.substr(position, next - position);
    auto colon = line.find(':');
    // Lines without a colon are skipped; a header sent twice keeps its last value.
    if (colon != std::string::npos)
      request.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
    position = next + 2;
  }
  // Without a Content-Length the body is empty and the request is whole once the head is.
  std::size_t length = 0;
  if (auto found = request.headers.find("content-length"); found != request.headers.end())
    length = std::stoul(found->second);
  // For example, a head ending at offset 100 with length 5 needs 109 bytes: 100, the 4 bytes of
  // the empty line, and 5 of body.
  if (buffer.size() < headEnd + 4 + length)
    return false;
  // Bytes past the announced length are ignored.
  request.body = buffer.substr(headEnd + 4, length);
  return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  // Port 0 lets the system pick a free port, which baseURL reads back.
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

std::string LoopbackHttpServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

LoopbackHttpServer::Response LoopbackHttpServer::answer(const Request& request) {
  if (!queued_.empty()) {
    // Queued responses are used oldest first and always before the handler.
    Response response = std::move(queued_.front());
    queued_.pop_front();
    return response;
  }
  if (handler_)
    return handler_(request);
  return Response{500, "no response queued", "text/plain"};
}

void LoopbackHttpServer::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // One buffer per connection, shared with the lambda, since a request may come in over several
    // readyRead signals.
    auto buffer = std::make_shared<std::string>();
    ++openConnections_;
    connect(socket, &QTcpSocket::disconnected, this, [this] { --openConnections_; });
    // deleteLater frees the socket once control is back in the event loop, after the other
    // disconnected handlers have run.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll().toStdString());
      Request request;
      if (!parseRequest(*buffer, request))
        return;
      // No more data is read after this, so each connection is recorded and answered at most once.
      QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
      requests_.push_back(request);
      // A silent server leaves the socket open and unanswered, so a client waits until its own
      // time-out.
      if (silent_)
        return;
      Response response = answer(request);
      std::string text =
          "HTTP/1.1 " + std::to_string(response.status) + " Status\r\n" + "Content-Type: " + response.contentType +
          "\r\n" +
          (response.sendsLength
               ? "Content-Length: " + std::to_string(response.body.size() + response.missingBytes) + "\r\n"
               : std::string()) +
          "Connection: close\r\n\r\n" + response.body;
      // With missingBytes set, the announced length exceeds the body, so a closing connection ends
      // the answer short.
      socket->write(text.data(), static_cast<qint64>(text.size()));
      if (response.closes)
        socket->disconnectFromHost();
    });
  }
}

}  // namespace pondrel::testing
