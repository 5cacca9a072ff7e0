#include "platform/desktop/LoopbackRedirectListener.h"
#include "support/app/EventWaiting.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::processEventsUntil;
using Outcome = LoopbackRedirectListener::Outcome;

namespace {

// The state uses only characters RFC 3986 leaves unreserved, so it appears in the query unescaped.
constexpr std::string_view kState = "Ab9-._~state";

struct Exchange {
  bool connected = false;
  std::string response;
};

// Sends raw bytes to the listener as a browser would and reads until it closes.
Exchange exchange(quint16 port, const QByteArray& request) {
  QTcpSocket socket;
  Exchange result;
  // The wait ends on disconnect or on any error other than a remote close. A refused connection
  // therefore ends it too, with `connected` still false.
  bool over = false;
  QObject::connect(&socket, &QTcpSocket::connected, [&] {
    result.connected = true;
    socket.write(request);
  });
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { result.response += socket.readAll().toStdString(); });
  QObject::connect(&socket, &QTcpSocket::disconnected, [&] { over = true; });
  QObject::connect(&socket, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError error) {
    if (error != QAbstractSocket::RemoteHostClosedError)
      over = true;
  });
  socket.connectToHost(QHostAddress::LocalHost, port);
  EXPECT_TRUE(processEventsUntil([&] { return over; }));
  // Collects any bytes that arrived after the last readyRead handler ran.
  result.response += socket.readAll().toStdString();
  return result;
}

Exchange get(quint16 port, const std::string& target) {
  // Builds a minimal HTTP/1.1 GET with a Host header, which is the shape a browser's redirect
  // takes.
  return exchange(port, QByteArray::fromStdString("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
}

// Returns the text up to the first CRLF, or the whole response when there is none.
std::string statusLine(const Exchange& exchange) { return exchange.response.substr(0, exchange.response.find("\r\n")); }

struct Listening {
  LoopbackRedirectListener listener{"/oauth2redirect", std::string(kState), std::chrono::minutes(5)};
  Listening() { EXPECT_TRUE(listener.listen()); }
};

}  // namespace

TEST(LoopbackRedirectListener, TakesTheRedirectWithItsStateAndCloses) {
  Listening fixture;
  auto& listener = fixture.listener;
  quint16 port = listener.port();
  // The redirect URI uses the numeric loopback address and the port the listener was given.
  EXPECT_EQ(listener.redirectURI(), "http://127.0.0.1:" + std::to_string(port) + "/oauth2redirect");

  // The code comes percent-encoded as 4%2F0Ab, and the result below yields it decoded as "4/0Ab".
  auto answer = get(port, "/oauth2redirect?code=4%2F0Ab&state=Ab9-._~state&scope=email");
  EXPECT_EQ(statusLine(answer), "HTTP/1.1 200 OK");
  EXPECT_NE(answer.response.find("return to Pondrel"), std::string::npos);

  ASSERT_TRUE(listener.isFinished());
  EXPECT_EQ(listener.result()->outcome, Outcome::redirected);
  EXPECT_EQ(listener.result()->target->queryValue("code"), "4/0Ab");
  EXPECT_FALSE(listener.isListening());
  // Once finished, the port no longer accepts connections.
  EXPECT_FALSE(get(port, "/oauth2redirect?state=Ab9-._~state").connected);
}

TEST(LoopbackRedirectListener, IgnoresOtherPathsAndMethods) {
  Listening fixture;
  auto& listener = fixture.listener;
  // The cases give 404 for a different path, a deeper path, a path in other case, or an absolute
  // URI naming another host. They give 405 for POST and 400 for a request line without an HTTP
  // version. None of them ends the wait.
  struct Case {
    QByteArray request;
    std::string status;
  } cases[] = {
      {"GET /favicon.ico HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"GET /oauth2redirect/more?state=Ab9-._~state HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"GET /OAUTH2REDIRECT?state=Ab9-._~state HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"GET http://evil.example/oauth2redirect?state=Ab9-._~state HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"POST /oauth2redirect?state=Ab9-._~state HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"GET /oauth2redirect?state=Ab9-._~state\r\n\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(statusLine(exchange(listener.port(), item.request)), item.status) << item.request.left(60).toStdString();
    EXPECT_FALSE(listener.isFinished());
  }
  // An oversized request is refused; whether its answer arrives before the connection is
  // torn down depends on timing, so only the listener's state is checked.
  exchange(listener.port(), "GET /" + QByteArray(20'000, 'a') + " HTTP/1.1\r\n\r\n");
  EXPECT_FALSE(listener.isFinished());
  EXPECT_TRUE(listener.isListening());

  get(listener.port(), "/oauth2redirect?error=access_denied&state=Ab9-._~state");
  // An error redirect with the right state still counts as redirected, with the error carried in
  // the target's query.
  ASSERT_TRUE(listener.isFinished());
  EXPECT_EQ(listener.result()->outcome, Outcome::redirected);
  EXPECT_EQ(listener.result()->target->queryValue("error"), "access_denied");
}

TEST(LoopbackRedirectListener, AForeignStateEndsTheWaitWithoutItsContent) {
  // The cases are a state differing in its last character, no state, a state with a suffix, and a
  // state with no value. Each one answers 400 and ends the wait as a mismatch, and the target is
  // dropped so the code never reaches the caller.
  for (std::string target : {"/oauth2redirect?code=stolen&state=Ab9-._~statf", "/oauth2redirect?code=stolen",
                             "/oauth2redirect?code=x&state=Ab9-._~state2", "/oauth2redirect?state"}) {
    Listening fixture;
    auto answer = get(fixture.listener.port(), target);
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 400 Bad Request") << target;
    ASSERT_TRUE(fixture.listener.isFinished()) << target;
    EXPECT_EQ(fixture.listener.result()->outcome, Outcome::stateMismatch);
    EXPECT_FALSE(fixture.listener.result()->target);
    EXPECT_FALSE(fixture.listener.isListening());
  }
}

TEST(LoopbackRedirectListener, TimesOutAndCanBeCancelled) {
  // A one-millisecond timeout makes the wait end by itself almost at once.
  LoopbackRedirectListener waiting("/oauth2redirect", "s", std::chrono::milliseconds(1));
  ASSERT_TRUE(waiting.listen());
  int finished = 0;
  QObject::connect(&waiting, &LoopbackRedirectListener::finished, [&] { ++finished; });
  ASSERT_TRUE(processEventsUntil([&] { return waiting.isFinished(); }));
  EXPECT_EQ(waiting.result()->outcome, Outcome::timedOut);
  EXPECT_FALSE(waiting.isListening());

  Listening fixture;
  QObject::connect(&fixture.listener, &LoopbackRedirectListener::finished, [&] { ++finished; });
  quint16 port = fixture.listener.port();
  fixture.listener.cancel();
  // The second cancel on a finished listener emits nothing more, so `finished` totals 2: one for
  // the timeout and one for this cancel.
  fixture.listener.cancel();
  EXPECT_EQ(fixture.listener.result()->outcome, Outcome::cancelled);
  EXPECT_FALSE(get(port, "/oauth2redirect?state=Ab9-._~state").connected);
  EXPECT_EQ(finished, 2);
}
