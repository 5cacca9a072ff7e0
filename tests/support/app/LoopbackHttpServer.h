#pragma once

#include <QObject>
#include <QTcpServer>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pondrel::testing {

/// A small HTTP/1.1 server on 127.0.0.1 for tests that talk to a service: it records every
/// request and answers each with the next queued response (or the handler's), then closes
/// the connection. Requests are read whole (headers and a Content-Length body).
class LoopbackHttpServer : public QObject {
public:
  struct Request {
    std::string method;
    std::string target;
    /// Header names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;
  };
  struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Without a Content-Length header the body ends when the connection closes.
    bool sendsLength = true;
    /// While false the connection stays open after the body, so a body without a length
    /// never ends.
    bool closes = true;
    /// Announces this many more bytes than the body has, so the connection closes in the
    /// middle of the answer.
    std::size_t missingBytes = 0;
  };

  LoopbackHttpServer();

  /// "http://127.0.0.1:PORT".
  std::string baseURL() const;
  void enqueue(Response response) { queued_.push_back(std::move(response)); }
  /// Answers requests when nothing is queued; without one they get 500.
  void setHandler(std::function<Response(const Request&)> handler) { handler_ = std::move(handler); }
  const std::vector<Request>& requests() const { return requests_; }
  /// While silent, requests are recorded but never answered (for time-out tests).
  void setSilent(bool silent) { silent_ = silent; }
  /// Connections from clients that neither side has closed yet.
  int openConnections() const { return openConnections_; }

private:
  void accept();
  Response answer(const Request& request);

  QTcpServer server_;
  std::deque<Response> queued_;
  std::function<Response(const Request&)> handler_;
  std::vector<Request> requests_;
  bool silent_ = false;
  int openConnections_ = 0;
};

}  // namespace pondrel::testing
