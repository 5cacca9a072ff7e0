/*
 * Runs sendLimited against a local HTTP server with queued replies, waiting on each coroutine
 * through the Qt event loop. One test checks that any status is an answer, while a body over the
 * byte limit, whether announced by its length or found only while reading, is stopped and yields
 * an error. The other checks that cancelling ends a running transfer and keeps a later one with
 * the same token from reaching the server.
 */
#include "platform/network/LimitedTransfer.h"
#include "platform/network/RequestCancellation.h"

#include "support/app/EventWaiting.h"
#include "support/app/LoopbackHttpServer.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace pondrel {
namespace {

using testing::LoopbackHttpServer;

class LimitedTransferTest : public ::testing::Test {
protected:
  QNetworkRequest request() const {
    QNetworkRequest request(QUrl(QString::fromStdString(server.baseURL() + "/x")));
    // Only so that a transfer the test fails to stop ends at all.
    request.setTransferTimeout(60'000);
    return request;
  }

  TransferOutcome send(qint64 maxBytes, std::shared_ptr<RequestCancellation> cancel = nullptr) {
    // QCoro::waitFor runs the event loop until the task finishes and returns its outcome.
    return QCoro::waitFor(sendLimited(network, request(), std::nullopt, maxBytes, std::move(cancel)));
  }

  LoopbackHttpServer server;
  QNetworkAccessManager network;
};

TEST_F(LimitedTransferTest, AnswersAreReadAndLongOnesStopped) {
  struct Case {
    const char* what;
    LoopbackHttpServer::Response response;
    int status;
    bool tooLarge;
    bool answered;
  };
  // 64 bytes against a limit of 16; the 16-character body in the first case fits exactly.
  const std::string longBody(64, 'x');
  // The response whose fourth field is false is sent without a length, so the limit must be kept
  // while reading.
  const Case cases[] = {
      {"within the limit", {200, "0123456789abcdef"}, 200, false, true},
      {"a refused request is an answer", {404, "gone"}, 404, false, true},
      {"a length beyond the limit", {200, longBody}, 200, true, false},
      {"a body beyond the limit without a length", {200, longBody, "application/json", false}, 200, true, false},
  };
  for (const Case& c : cases) {
    server.enqueue(c.response);
    TransferOutcome outcome = send(16);
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_EQ(outcome.tooLarge, c.tooLarge) << c.what;
    EXPECT_FALSE(outcome.cancelled) << c.what;
    auto answer = outcome.answer();
    ASSERT_EQ(bool(answer), c.answered) << c.what;
    if (c.answered) {
      EXPECT_EQ(answer.value().status, c.status) << c.what;
      EXPECT_EQ(answer.value().body.toStdString(), c.response.body) << c.what;
    } else {
      EXPECT_FALSE(answer.error().empty()) << c.what;
    }
  }
}

TEST_F(LimitedTransferTest, ACancelledTransferEndsAtOnceAndALaterOneIsNotSent) {
  // The server never replies, so only the cancellation can end the transfer.
  server.setSilent(true);
  auto cancel = std::make_shared<RequestCancellation>();
  auto running = sendLimited(network, request(), std::nullopt, 1024, cancel);
  cancel->cancel();
  EXPECT_TRUE(testing::processEventsUntil([&] { return running.isReady(); }));
  TransferOutcome stopped = QCoro::waitFor(std::move(running));
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.answer());

  const auto asked = server.requests().size();
  TransferOutcome notSent = send(1024, cancel);
  EXPECT_TRUE(notSent.cancelled);
  EXPECT_FALSE(notSent.answer());
  // The request count is unchanged, so a token already cancelled stops the request before it is
  // sent.
  EXPECT_EQ(server.requests().size(), asked);
}

}  // namespace
}  // namespace pondrel
