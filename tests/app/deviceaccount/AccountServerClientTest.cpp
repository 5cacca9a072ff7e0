/*
 * Tests AccountServerClient against a loopback HTTP server that replays queued answers and records
 * each request. The tests check the path, method, headers and JSON body of every call. They check
 * that an answer succeeds only on status 200 with a boolean ok set to true, and how other answers
 * map to AccountServerError. Lax fields, silence and an unreachable server are covered too. A last
 * test checks which configured addresses may replace the built-in server address.
 */
#include "app/deviceaccount/AccountServerClient.h"
#include "core/base/Json.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/LoopbackHttpServer.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::LoopbackHttpServer;

namespace {

class AccountServerClientTest : public ::testing::Test {
protected:
  // The base URL ends in "/root/", and the expected paths show that the client appends "api/..."
  // without doubling the slash.
  AccountServerClientTest() : client(network, server.baseURL() + "/root/") {}

  // Parses the body of the request at that position; at() throws if fewer requests were recorded.
  Json bodyOf(std::size_t index) const { return *json::parse(server.requests().at(index).body); }

  LoopbackHttpServer server;
  QNetworkAccessManager network;
  AccountServerClient client;
};

}  // namespace

TEST_F(AccountServerClientTest, EachCallPostsItsPathHeadersAndBody) {
  // Five identical answers, one per call below; each carries every field that any of the calls
  // reads.
  for (int i = 0; i < 5; ++i)
    server.enqueue({200, R"({"ok":true,"deviceToken":"tok-1","delivered":2})"});
  EXPECT_TRUE(QCoro::waitFor(client.requestCode("ann@example.com")));
  auto signedIn = QCoro::waitFor(client.signIn("ann@example.com", "123456", "DEVICE-1", "mac"));
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn.value().deviceToken, "tok-1");
  EXPECT_TRUE(QCoro::waitFor(client.signOut("tok-1")));
  // collapseId is sent only when given; the call with std::nullopt leaves the key out of its body
  // entirely.
  EXPECT_EQ(QCoro::waitFor(client.sendToPhones("tok-1", "1.ab.cd", "alert", std::string("c0ffee"))).value(), 2);
  EXPECT_EQ(QCoro::waitFor(client.sendToPhones("tok-1", "1.ab.cd", "resolve", std::nullopt)).value(), 2);

  const auto& requests = server.requests();
  ASSERT_EQ(requests.size(), 5u);
  const char* paths[] = {"/root/api/account/code", "/root/api/account/sign-in", "/root/api/account/sign-out",
                         "/root/api/push/send", "/root/api/push/send"};
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].method, "POST");
    EXPECT_EQ(requests[i].target, paths[i]);
    EXPECT_EQ(requests[i].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[i].headers.at("accept"), "application/json");
  }
  EXPECT_EQ(bodyOf(0), Json::parse(R"({"email":"ann@example.com"})"));
  EXPECT_EQ(bodyOf(1),
            Json::parse(R"({"email":"ann@example.com","code":"123456","deviceId":"DEVICE-1","platform":"mac"})"));
  EXPECT_EQ(bodyOf(2), Json::parse(R"({"deviceToken":"tok-1"})"));
  EXPECT_EQ(bodyOf(3),
            Json::parse(R"({"deviceToken":"tok-1","sealed":"1.ab.cd","kind":"alert","collapseId":"c0ffee"})"));
  EXPECT_EQ(bodyOf(4), Json::parse(R"({"deviceToken":"tok-1","sealed":"1.ab.cd","kind":"resolve"})"));
}

TEST_F(AccountServerClientTest, OnlyStatus200WithOkTrueSucceeds) {
  struct Case {
    LoopbackHttpServer::Response answer;
    std::optional<AccountServerError> error;
  };
  // Only 200 with a boolean true succeeds; 201, a string "true" or a non-JSON body all count as
  // network. A known error field wins over the status (503 with bad_request is badRequest, 400
  // with rate_limited is rateLimited). Without one, 429 is rateLimited, 503 is unavailable and 500
  // is network.
  const Case cases[] = {
      {{200, R"({"ok":true})"}, std::nullopt},
      {{200, R"({"ok":false})"}, AccountServerError::network},
      {{200, "<html>fine</html>", "text/html"}, AccountServerError::network},
      {{200, R"({"ok":"true"})"}, AccountServerError::network},
      {{201, R"({"ok":true})"}, AccountServerError::network},
      {{400, R"({"ok":false,"error":"bad_code"})"}, AccountServerError::badCode},
      {{429, ""}, AccountServerError::rateLimited},
      {{503, "<html>down</html>", "text/html"}, AccountServerError::unavailable},
      {{500, R"({"ok":false})"}, AccountServerError::network},
      {{503, R"({"ok":false,"error":"bad_request"})"}, AccountServerError::badRequest},
      {{401, R"({"ok":false,"error":"signed_out"})"}, AccountServerError::signedOut},
      {{400, R"({"ok":false,"error":"rate_limited"})"}, AccountServerError::rateLimited},
      {{429, R"({"ok":false,"error":"other"})"}, AccountServerError::rateLimited},
  };
  for (const Case& c : cases) {
    server.enqueue(c.answer);
    auto result = QCoro::waitFor(client.requestCode("ann@example.com"));
    if (c.error) {
      ASSERT_FALSE(result) << c.answer.body;
      EXPECT_EQ(result.error(), *c.error) << c.answer.status << " " << c.answer.body;
    } else {
      EXPECT_TRUE(result) << c.answer.body;
    }
  }
}

TEST_F(AccountServerClientTest, AnswersReadLeniently) {
  server.enqueue({200, R"({"ok":true})"});
  // A missing delivered count and a count given as the string "3" both read as 0 instead of
  // failing the call.
  EXPECT_EQ(QCoro::waitFor(client.sendToPhones("t", "s", "alert", std::nullopt)).value(), 0);
  server.enqueue({200, R"({"ok":true,"delivered":"3"})"});
  EXPECT_EQ(QCoro::waitFor(client.sendToPhones("t", "s", "alert", std::nullopt)).value(), 0);
  server.enqueue({200, R"({"ok":true})"});
  auto answer = QCoro::waitFor(client.signIn("a@b.c", "1", "D", "mac"));
  ASSERT_TRUE(answer);
  // A successful sign-in without a deviceToken still succeeds, with an empty token.
  EXPECT_FALSE(answer.value().deviceToken);
}

TEST_F(AccountServerClientTest, ASilentServerTimesOutAsNetwork) {
  // A short timeout passed as the third argument keeps the test fast; a server that never answers
  // ends as network.
  AccountServerClient quick(network, server.baseURL(), 200);
  server.setSilent(true);
  auto result = QCoro::waitFor(quick.requestCode("ann@example.com"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), AccountServerError::network);
}

TEST_F(AccountServerClientTest, NoServerIsNetwork) {
  // Nothing is expected to listen on port 1, so the connection fails and is reported as network.
  AccountServerClient nowhere(network, "http://127.0.0.1:1");
  auto result = QCoro::waitFor(nowhere.signOut("t"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), AccountServerError::network);
}

TEST(AccountServerAddressTest, OnlySafeAddressesOverrideTheBuiltInOne) {
  const std::string builtIn = AccountServerClient::defaultBaseURL();
  // The built-in address itself must use https.
  EXPECT_EQ(builtIn.rfind("https://", 0), 0u);
  struct Case {
    std::optional<std::string> value;
    std::string used;
  };
  const Case cases[] = {
      {std::nullopt, builtIn},
      {"https://accounts.example.com/base", "https://accounts.example.com/base"},
      {"http://127.0.0.1:8123", "http://127.0.0.1:8123"},
      {"http://localhost:8123", "http://localhost:8123"},
      {"http://accounts.example.com", builtIn},
      {"http://127.0.0.1.example.com", builtIn},
      {"accounts.example.com", builtIn},
      {"ftp://accounts.example.com", builtIn},
      {"", builtIn},
      {"https://", builtIn},
  };
  for (const Case& c : cases) {
    // Each case gets fresh defaults, so a value from one case cannot leak into the next.
    MemoryDefaults defaults;
    if (c.value)
      defaults.setText(AccountServerClient::serverURLKey, *c.value);
    EXPECT_EQ(AccountServerClient::baseURL(defaults), c.used) << c.value.value_or("(none)");
  }
}
