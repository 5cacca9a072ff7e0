/*
 * Tests OAuthEndpoints address building and OAuthFlow sign-in and renewal against a
 * LoopbackHttpServer, which plays the sign-in and token service by answering queued responses and
 * recording each request. StandInBrowser plays the user's browser: on open it records the address
 * and, when follows is set, requests the redirect_uri with an answer built from the request's
 * state. That request delivers the code to the flow's loopback listener. settingsFor points every
 * service base at the one local server but keeps the real scope bases. The flow's clock is fixed
 * at now, so expiry dates compare exactly.
 */
#include "app/accounts/OAuthEndpoints.h"
#include "app/accounts/OAuthFlow.h"
#include "app/accounts/SignInTimeout.h"
#include "platform/desktop/BrowserOpener.h"
#include "platform/network/PKCE.h"
#include "support/app/LoopbackHttpServer.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace pondrel;
using pondrel::testing::LoopbackHttpServer;

namespace {

constexpr const char* kGoogleClient = "123-abc.apps.googleusercontent.com";
constexpr const char* kMicrosoftClient = "6731de76-14a6-49ae-97bc-6eba6914391e";
// The Microsoft scope list as it appears percent-encoded in a form body, with spaces as %20 and
// every ':' and '/' encoded.
constexpr const char* kMicrosoftScope =
    "offline_access%20https%3A%2F%2Fgraph.microsoft.com%2FUser.Read%20https%3A%2F%2Fgraph.microsoft.com%2FCalendars."
    "Read";

AccountServiceSettings settingsFor(const std::string& base) {
  AccountServiceSettings settings;
  settings.googleClientID = kGoogleClient;
  settings.microsoftClientID = kMicrosoftClient;
  // Chained assignment gives all three Google bases the same address.
  settings.googleAuthorizeBase = settings.googleTokenBase = settings.googleUserInfoBase = base;
  settings.microsoftLoginBase = settings.microsoftGraphBase = base;
  settings.googleScopeBase = "https://www.googleapis.com";
  settings.microsoftScopeBase = "https://graph.microsoft.com";
  return settings;
}

// Prefixing "/?" lets Url::parse read a form body as a query. Field order and duplicates are kept,
// and a field without a value becomes an empty string.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& item : Url::parse("/?" + body)->queryItems())
    fields.emplace_back(item.name, item.value.value_or(""));
  return fields;
}

std::vector<std::string> names(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::vector<std::string> result;
  for (const auto& field : fields)
    result.push_back(field.first);
  return result;
}

// Returning "(missing)" makes an absent field fail a comparison with any real value, including an
// empty one.
std::string valueOf(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view name) {
  for (const auto& field : fields)
    if (field.first == name)
      return field.second;
  return "(missing)";
}

// Stands in for the user's browser and the service's sign-in page: follows the sign-in
// address and sends the browser back to its redirect address with `answer(state)` as query.
class StandInBrowser final : public BrowserOpener {
public:
  explicit StandInBrowser(QNetworkAccessManager& network) : network_(network) {}

  bool opens = true;
  bool follows = true;
  // The default answer carries the code "4%2F0Ab-code", which the flow must decode to
  // "4/0Ab-code", and echoes the state percent-encoded.
  std::function<std::string(const std::string& state)> answer = [](const std::string& state) {
    return "code=4%2F0Ab-code&scope=email&state=" + Url::percentEncode(state);
  };
  std::vector<Url> opened;
  int pageStatus = 0;
  std::string page;

  // The address is recorded before opens is checked, so tests can see an attempt whose window
  // failed to open.
  bool open(const std::string& url) override {
    auto address = Url::parse(url);
    EXPECT_TRUE(address);
    if (!address)
      return false;
    opened.push_back(*address);
    if (!opens)
      return false;
    if (follows) {
      std::string redirect = *address->queryValue("redirect_uri") + "?" + answer(*address->queryValue("state"));
      QNetworkReply* reply = network_.get(QNetworkRequest(QUrl(QString::fromStdString(redirect))));
      // Using the reply as the context object ties the connection to the reply's lifetime;
      // deleteLater frees it once the status and page are read.
      QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        pageStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        page = reply->readAll().toStdString();
        reply->deleteLater();
      });
    }
    return true;
  }

private:
  QNetworkAccessManager& network_;
};

class OAuthFlowTest : public ::testing::Test {
protected:
  OAuthFlowTest() {
    flow.setClock([this] { return now; });
  }

  template <typename T>
  static T wait(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
  }

  // service comes before flow so its baseURL exists when flow is built, and network comes before
  // both of its users.
  LoopbackHttpServer service;
  QNetworkAccessManager network;
  StandInBrowser browser{network};
  OAuthFlow flow{network, browser, settingsFor(service.baseURL())};
  Date now{700'000'000};
};

}  // namespace

// Checks the items and their order for both kinds. A client id with '+' and a space becomes %2B
// and %20, no '+' appears anywhere, and the state characters ~ . - _ stay unencoded. A base that
// is not an address yields no sign-in address.
TEST(OAuthEndpoints, SignInAddressesCarryTheirItemsInOrder) {
  auto settings = settingsFor("https://sign.in.example");
  settings.googleClientID = settings.microsoftClientID = "id+with space";
  struct Case {
    AccountKind kind;
    std::string path;
    std::vector<QueryItem> items;
  } cases[] = {
      {AccountKind::google,
       "/o/oauth2/v2/auth",
       {{"client_id", "id+with space"},
        {"redirect_uri", "http://127.0.0.1:49152/oauth2redirect"},
        {"response_type", "code"},
        {"scope",
         "openid email https://www.googleapis.com/auth/calendar.calendarlist.readonly "
         "https://www.googleapis.com/auth/calendar.events.readonly"},
        {"code_challenge", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"},
        {"code_challenge_method", "S256"},
        {"state", "st~te.-_"},
        {"access_type", "offline"},
        {"prompt", "consent select_account"}}},
      {AccountKind::microsoft,
       "/common/oauth2/v2.0/authorize",
       {{"client_id", "id+with space"},
        {"redirect_uri", "http://127.0.0.1:49152/oauth2redirect"},
        {"response_type", "code"},
        {"response_mode", "query"},
        {"scope", "offline_access https://graph.microsoft.com/User.Read https://graph.microsoft.com/Calendars.Read"},
        {"code_challenge", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"},
        {"code_challenge_method", "S256"},
        {"state", "st~te.-_"},
        {"prompt", "select_account"}}},
  };
  for (const auto& item : cases) {
    auto endpoints = OAuthEndpoints::make(item.kind, settings);
    endpoints.redirectURI = "http://127.0.0.1:49152/oauth2redirect";
    auto address = endpoints.signInAddress(item.kind, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM", "st~te.-_");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->host(), "sign.in.example");
    EXPECT_EQ(address->path(), item.path);
    EXPECT_EQ(address->queryItems(), item.items);
    EXPECT_NE(address->text().find("client_id=id%2Bwith%20space&"), std::string::npos) << address->text();
    EXPECT_EQ(address->text().find('+'), std::string::npos);
    EXPECT_NE(address->text().find("state=st~te.-_"), std::string::npos);
  }

  settings.googleAuthorizeBase = "not an address";
  EXPECT_FALSE(OAuthEndpoints::make(AccountKind::google, settings).signInAddress(AccountKind::google, "c", "s"));
}

// Renewal posts a form whose fields come in a fixed order, with '/' in the refresh token sent as
// %2F; Microsoft adds the scope. Google's expires_in of 1799 gives now + 1799. Microsoft's answer
// has no refresh token or expiry, so the old refresh token is kept and the expiry falls back to
// 3600 seconds.
TEST_F(OAuthFlowTest, RenewalSendsTheExactFormAndReadsTheAnswer) {
  service.enqueue(
      {200, R"({"access_token":"fresh","refresh_token":"rotated","expires_in":1799,"token_type":"Bearer"})"});
  auto google = wait(flow.refresh(AccountKind::google, "old/refresh"));
  ASSERT_TRUE(google.ok()) << google.error().text();
  EXPECT_EQ(google.value(), (TokenSet{"fresh", "rotated", now + 1799}));

  service.enqueue({200, R"({"access_token":"fresh"})"});
  auto microsoft = wait(flow.refresh(AccountKind::microsoft, "old/refresh"));
  ASSERT_TRUE(microsoft.ok()) << microsoft.error().text();
  EXPECT_EQ(microsoft.value(), (TokenSet{"fresh", "old/refresh", now + 3600}));

  ASSERT_EQ(service.requests().size(), 2u);
  const auto& first = service.requests()[0];
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.target, "/token");
  EXPECT_EQ(first.headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(first.headers.at("accept"), "application/json");
  EXPECT_EQ(first.body,
            std::string("client_id=") + kGoogleClient + "&grant_type=refresh_token&refresh_token=old%2Frefresh");
  const auto& second = service.requests()[1];
  EXPECT_EQ(second.target, "/common/oauth2/v2.0/token");
  EXPECT_EQ(second.body, std::string("client_id=") + kMicrosoftClient +
                             "&grant_type=refresh_token&refresh_token=old%2Frefresh&scope=" + kMicrosoftScope);
}

// An empty or non-string access token, or a 200 that is not JSON, reads as no token. invalid_grant
// with 400 and interaction_required with 401 mean an expired sign-in; invalid_grant under 500 does
// not. Other errors show the description or the code, a non-JSON failure shows its status, and a
// description is cut to its first non-blank line, at most 200 characters.
TEST_F(OAuthFlowTest, RenewalAnswersMapToTheirResults) {
  std::string longLine(250, 'x');
  struct Case {
    LoopbackHttpServer::Response answer;
    AccountError error;
  } cases[] = {
      {{200, R"({"access_token":"","expires_in":3600})"}, AccountError::server("Sign-in returned no access token.")},
      {{200, R"({"access_token":"a","expires_in":"3600"})"}, AccountError::server("Sign-in returned no access token.")},
      {{200, "<html>ok</html>", "text/html"}, AccountError::server("Sign-in returned no access token.")},
      {{400, R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})"},
       AccountError::signInExpired()},
      {{401, R"({"error":"interaction_required"})"}, AccountError::signInExpired()},
      {{500, R"({"error":"invalid_grant"})"}, AccountError::server("invalid_grant")},
      {{400, R"({"error":"invalid_request"})"}, AccountError::server("invalid_request")},
      {{503, "<html><body>Service Unavailable</body></html>", "text/html"},
       AccountError::server("The service answered with an error (503).")},
      {{400, R"({"error":"invalid_client","error_description":")" + longLine + R"(\nsecond line\r\nthird"})"},
       AccountError::server(std::string(200, 'x'))},
      {{400, R"({"error":"e","error_description":"\n\nAfter blank lines\u2028next"})"},
       AccountError::server("After blank lines")},
  };
  for (const auto& item : cases) {
    service.enqueue(item.answer);
    auto result = wait(flow.refresh(AccountKind::google, "r"));
    ASSERT_FALSE(result.ok()) << item.answer.body;
    EXPECT_EQ(result.error(), item.error) << item.answer.body << " gave " << result.error().text();
  }
}

// Listening on port 0 reserves a free port; closing it right away leaves an address that refuses
// connections.
TEST_F(OAuthFlowTest, AnUnreachableServiceIsANetworkFailure) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  std::string base = "http://127.0.0.1:" + std::to_string(closed.serverPort());
  closed.close();
  OAuthFlow offline(network, browser, settingsFor(base));
  auto result = wait(offline.refresh(AccountKind::google, "r"));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind(), AccountError::Kind::network);
  EXPECT_FALSE(result.error().text().empty());
}

// A full sign-in for each kind: the local page tells the user to return to the app, and the
// redirect is a loopback address ending in /oauth2redirect. The state is 32 characters and the
// verifier 64. The challenge sent to the browser is PKCE::challenge of the verifier sent at
// exchange, and the code and redirect_uri come back decoded.
TEST_F(OAuthFlowTest, SignsInThroughTheBrowserAndTheLoopbackRedirect) {
  for (AccountKind kind : {AccountKind::google, AccountKind::microsoft}) {
    service.enqueue({200, R"({"access_token":"new-access","refresh_token":"new-refresh","expires_in":3599})"});
    auto result = wait(flow.authorize(kind));
    ASSERT_TRUE(result.ok()) << result.error().text();
    EXPECT_EQ(result.value(), (TokenSet{"new-access", "new-refresh", now + 3599}));
    EXPECT_EQ(browser.pageStatus, 200);
    EXPECT_NE(browser.page.find("return to Pondrel"), std::string::npos);

    const Url& address = browser.opened.back();
    auto redirect = address.queryValue("redirect_uri");
    ASSERT_TRUE(redirect);
    EXPECT_TRUE(redirect->starts_with("http://127.0.0.1:") && redirect->ends_with("/oauth2redirect")) << *redirect;
    EXPECT_EQ(address.queryValue("state")->size(), 32u);

    auto form = formFields(service.requests().back().body);
    std::vector<std::string> expected{"client_id", "code", "code_verifier", "grant_type", "redirect_uri"};
    if (kind == AccountKind::microsoft)
      expected.push_back("scope");
    EXPECT_EQ(names(form), expected);
    EXPECT_EQ(valueOf(form, "client_id"), kind == AccountKind::google ? kGoogleClient : kMicrosoftClient);
    EXPECT_EQ(valueOf(form, "code"), "4/0Ab-code");
    EXPECT_EQ(valueOf(form, "grant_type"), "authorization_code");
    EXPECT_EQ(valueOf(form, "redirect_uri"), *redirect);
    std::string verifier = valueOf(form, "code_verifier");
    EXPECT_EQ(verifier.size(), 64u);
    EXPECT_EQ(PKCE::challenge(verifier), address.queryValue("code_challenge"));
  }
}

// An access_denied answer means cancelled, other errors show the description's first line or else
// the code, and a state that is missing or wrong rejects even a code. Every case fails before any
// token request is made.
TEST_F(OAuthFlowTest, RedirectAnswersEndTheSignInBeforeAnyTokenRequest) {
  struct Case {
    std::function<std::string(const std::string&)> answer;
    AccountError error;
  } cases[] = {
      {[](const std::string& state) {
         return "error=access_denied&error_description=The%20user%20said%20no&state=" + state;
       },
       AccountError::cancelled()},
      {[](const std::string& state) {
         return "error=server_error&error_description=Try%20later.%0Adetails&state=" + state;
       },
       AccountError::server("Try later.")},
      {[](const std::string& state) { return "error=temporarily_unavailable&state=" + state; },
       AccountError::server("temporarily_unavailable")},
      {[](const std::string&) { return std::string("code=stolen&state=not-the-state"); },
       AccountError::server("Sign-in did not match the request. Try again.")},
      {[](const std::string&) { return std::string("code=stolen"); },
       AccountError::server("Sign-in did not match the request. Try again.")},
      {[](const std::string& state) { return "state=" + state; }, AccountError::server("Sign-in returned no code.")},
  };
  for (const auto& item : cases) {
    browser.answer = item.answer;
    auto result = wait(flow.authorize(AccountKind::google));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), item.error) << result.error().text();
  }
  EXPECT_TRUE(service.requests().empty());
}

// invalid_grant at code exchange is reported as a server error with its description, unlike at
// renewal, where it means the sign-in expired.
TEST_F(OAuthFlowTest, ACodeRefusedAtExchangeIsAServerErrorNotAnExpiredSignIn) {
  service.enqueue({400, R"({"error":"invalid_grant","error_description":"Malformed auth code."})"});
  auto result = wait(flow.authorize(AccountKind::microsoft));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), AccountError::server("Malformed auth code."));
}

// A missing client id fails with notConfigured before any browser opens, and a window that fails
// to open is a server error. A sign-in left waiting, because the browser never follows, ends as
// cancelled through cancelSignIn or a 1 ms timeout.
TEST_F(OAuthFlowTest, SignInStopsWhenItCannotStartOrIsAbandoned) {
  OAuthFlow unconfigured(network, browser, [&] {
    auto settings = settingsFor(service.baseURL());
    settings.microsoftClientID.clear();
    return settings;
  }());
  EXPECT_EQ(wait(unconfigured.authorize(AccountKind::microsoft)).error(), AccountError::notConfigured());
  EXPECT_TRUE(browser.opened.empty());

  browser.opens = false;
  EXPECT_EQ(wait(flow.authorize(AccountKind::google)).error(),
            AccountError::server("Could not open the sign-in window."));

  browser.opens = true;
  browser.follows = false;
  auto waiting = flow.authorize(AccountKind::google);
  flow.cancelSignIn();
  EXPECT_EQ(wait(std::move(waiting)).error(), AccountError::cancelled());

  flow.setSignInTimeout(std::chrono::milliseconds(1));
  EXPECT_EQ(wait(flow.authorize(AccountKind::google)).error(), AccountError::cancelled());

  // A second sign-in replaces one still waiting, which ends as cancelled.
  flow.setSignInTimeout(pondrel::kSignInTimeout);
  // The first authorize is left waiting because follows is still false. The second is answered,
  // and only it reaches the token request.
  auto replaced = flow.authorize(AccountKind::google);
  browser.follows = true;
  service.enqueue({200, R"({"access_token":"a"})"});
  auto second = flow.authorize(AccountKind::google);
  EXPECT_EQ(wait(std::move(replaced)).error(), AccountError::cancelled());
  EXPECT_TRUE(wait(std::move(second)).ok());
  EXPECT_EQ(service.requests().size(), 1u);
}

// A Google client secret is sent, right after client_id, in both exchange and renewal only when it
// is non-empty. Its '+' and '/' survive the form's encoding, and Microsoft's forms never carry it.
TEST_F(OAuthFlowTest, GoogleTokenRequestsCarryTheClientSecretExactlyWhenOneIsSet) {
  for (std::string secret : {"", "GOCSPX-se+cr/et"}) {
    auto settings = settingsFor(service.baseURL());
    settings.googleClientSecret = secret;
    OAuthFlow withSecret(network, browser, settings);
    withSecret.setClock([this] { return now; });
    for (AccountKind kind : {AccountKind::google, AccountKind::microsoft}) {
      service.enqueue({200, R"({"access_token":"a","refresh_token":"r"})"});
      ASSERT_TRUE(wait(withSecret.authorize(kind)).ok());
      service.enqueue({200, R"({"access_token":"a"})"});
      ASSERT_TRUE(wait(withSecret.refresh(kind, "r")).ok());

      // The exchange is the request just before the renewal, which is the last one.
      auto exchange = formFields(service.requests()[service.requests().size() - 2].body);
      auto renewal = formFields(service.requests().back().body);
      std::vector<std::string> exchangeNames{"client_id", "code", "code_verifier", "grant_type", "redirect_uri"};
      std::vector<std::string> renewalNames{"client_id", "grant_type", "refresh_token"};
      if (kind == AccountKind::google && !secret.empty()) {
        exchangeNames.insert(exchangeNames.begin() + 1, "client_secret");
        renewalNames.insert(renewalNames.begin() + 1, "client_secret");
        EXPECT_EQ(valueOf(exchange, "client_secret"), secret);
        EXPECT_EQ(valueOf(renewal, "client_secret"), secret);
      }
      if (kind == AccountKind::microsoft) {
        exchangeNames.push_back("scope");
        renewalNames.push_back("scope");
        // Microsoft's public clients never see the Google secret: the renewal is the same bytes.
        EXPECT_EQ(service.requests().back().body,
                  std::string("client_id=") + kMicrosoftClient +
                      "&grant_type=refresh_token&refresh_token=r&scope=" + kMicrosoftScope);
      }
      EXPECT_EQ(names(exchange), exchangeNames) << "secret '" << secret << "'";
      EXPECT_EQ(names(renewal), renewalNames) << "secret '" << secret << "'";
    }
  }
}
