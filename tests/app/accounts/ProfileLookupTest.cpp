/*
 * Tests the lookup that fetches an account's email address with an access token, using a loopback
 * HTTP server that answers for both account kinds. The fixture points both base URLs in the
 * settings at that server and queues one canned response per lookup. It then blocks on the
 * coroutine with QCoro::waitFor, so each check reads a finished result. The server records every
 * request it gets, so a test can check each path, method and header after its lookups, as well as
 * the address or error they produced.
 */
#include "app/accounts/ProfileLookup.h"
#include "support/app/LoopbackHttpServer.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::LoopbackHttpServer;

namespace {

class ProfileLookupTest : public ::testing::Test {
protected:
  // Both kinds share one server, so the order of service.requests() is the order of the lookUp
  // calls, whichever kind each one asked for.
  ProfileLookupTest() { settings.googleUserInfoBase = settings.microsoftGraphBase = service.baseURL(); }

  // Queues exactly one answer per call, before the request is sent, so lookups and responses pair
  // up in call order.
  AccountResult<std::string> lookUp(AccountKind kind, LoopbackHttpServer::Response answer) {
    service.enqueue(std::move(answer));
    return QCoro::waitFor(ProfileLookup::email(network, kind, "the-token", settings));
  }

  LoopbackHttpServer service;
  QNetworkAccessManager network;
  AccountServiceSettings settings;
};

}  // namespace

TEST_F(ProfileLookupTest, AsksEachServiceWithTheBearerToken) {
  // The microsoft kind reads "mail", and the google kind reads "email" and ignores other fields
  // such as "sub". The letter case of the address is kept as the service sent it.
  EXPECT_EQ(lookUp(AccountKind::microsoft, {200, R"({"mail":"Ann@Contoso.com"})"}).value(), "Ann@Contoso.com");
  EXPECT_EQ(lookUp(AccountKind::google, {200, R"({"sub":"1","email":"ann@gmail.com"})"}).value(), "ann@gmail.com");

  ASSERT_EQ(service.requests().size(), 2u);
  EXPECT_EQ(service.requests()[0].method, "GET");
  // The path must match exactly, including the $select that asks only for the two fields the
  // microsoft lookup can read.
  EXPECT_EQ(service.requests()[0].target, "/v1.0/me?$select=mail,userPrincipalName");
  EXPECT_EQ(service.requests()[1].target, "/v1/userinfo");
  for (const auto& request : service.requests()) {
    // Headers are looked up here by lowercase names, and both kinds must send the same bearer and
    // accept values.
    EXPECT_EQ(request.headers.at("authorization"), "Bearer the-token");
    EXPECT_EQ(request.headers.at("accept"), "application/json");
  }
}

// The table pins down the fallback and failure rules. A null or blank "mail" falls back to
// "userPrincipalName", and surrounding whitespace is trimmed. A non-string value, a missing field
// or a non-JSON 200 body all give profileHasNoEmail. Any non-success status gives a server error
// that carries the status number, whatever the body holds.
TEST_F(ProfileLookupTest, ReadsTheFirstUsableAddress) {
  struct Case {
    AccountKind kind;
    LoopbackHttpServer::Response answer;
    AccountResult<std::string> expected;
  } cases[] = {
      {AccountKind::microsoft,
       {200, R"({"mail":null,"userPrincipalName":"ann@contoso.onmicrosoft.com"})"},
       std::string("ann@contoso.onmicrosoft.com")},
      {AccountKind::microsoft,
       {200, R"({"mail":" \n ","userPrincipalName":" Ann@Contoso.com "})"},
       std::string("Ann@Contoso.com")},
      {AccountKind::microsoft, {200, R"({"mail":5,"userPrincipalName":""})"}, AccountError::profileHasNoEmail()},
      {AccountKind::google, {200, R"({"email":"  ann@gmail.com\t"})"}, std::string("ann@gmail.com")},
      {AccountKind::google, {200, R"({"email":42})"}, AccountError::profileHasNoEmail()},
      {AccountKind::google, {200, R"({"name":"Ann"})"}, AccountError::profileHasNoEmail()},
      {AccountKind::google, {200, "not json", "text/plain"}, AccountError::profileHasNoEmail()},
      {AccountKind::google,
       {401, R"({"error":"invalid_token"})"},
       AccountError::server("Could not read the account email (401).")},
      {AccountKind::microsoft,
       {503, "<html></html>", "text/html"},
       AccountError::server("Could not read the account email (503).")},
  };
  for (const auto& item : cases) {
    auto result = lookUp(item.kind, item.answer);
    // On failure, the message shows the body sent and whatever came back, the value or the error
    // text.
    EXPECT_EQ(result, item.expected) << item.answer.body << " gave "
                                     << (result ? result.value() : result.error().text());
  }
}
