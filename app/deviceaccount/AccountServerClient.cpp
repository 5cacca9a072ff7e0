/*
 * Calls the account server. post() joins a path to the base address and sends a JSON body with a
 * size cap. It accepts only a 200 answer whose "ok" is true, and maps anything else to an
 * AccountServerError through error(). Each public call builds its body, awaits post() and reads
 * its own fields from the returned text. baseURL() takes a configured root only when it is https
 * or loopback http, and otherwise uses the built-in one.
 */
#include "app/deviceaccount/AccountServerClient.h"

#include "core/base/Text.h"
#include "core/base/Url.h"
#include "platform/network/LimitedTransfer.h"
#include "platform/system/Defaults.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

#ifndef PONDREL_ACCOUNT_SERVER_URL
#define PONDREL_ACCOUNT_SERVER_URL "https://pondrel.com"
#endif

namespace pondrel {

namespace {

// The server's answers are a few fields; a longer body is no answer of this server.
constexpr qint64 kMaxAnswerBytes = 64 * 1024;

bool isLoopbackHost(std::string_view host) {
  std::string lower = text::lowercased(host);
  return lower == "localhost" || lower == "127.0.0.1" || lower == "[::1]";
}

// The failure record every answer is read as first: none when the body is not a JSON object
// or "ok" or "error" has another type.
struct FailureRecord {
  std::optional<bool> ok;
  std::optional<std::string> error;
};

// A missing field stays empty, but a field of the wrong type voids the whole record. For example,
// {"ok":"yes"} gives none, and post() then fails with no error code.
std::optional<FailureRecord> readFailure(const std::optional<Json>& body) {
  if (!body || !body->is_object())
    return std::nullopt;
  FailureRecord record;
  if (const Json* ok = json::find(*body, "ok")) {
    if (!ok->is_boolean())
      return std::nullopt;
    record.ok = ok->get<bool>();
  }
  if (const Json* error = json::find(*body, "error")) {
    if (!error->is_string())
      return std::nullopt;
    record.error = error->get<std::string>();
  }
  return record;
}

}  // namespace

std::string AccountServerClient::defaultBaseURL() { return PONDREL_ACCOUNT_SERVER_URL; }

std::string AccountServerClient::baseURL(const Defaults& defaults) {
  auto configured = defaults.text(serverURLKey);
  if (!configured)
    return defaultBaseURL();
  auto url = Url::parse(text::trimmed(*configured));
  if (!url || !url->hasAuthority() || url->host().empty())
    return defaultBaseURL();
  std::string scheme = text::lowercased(url->scheme());
  if (scheme == "https" || (scheme == "http" && isLoopbackHost(url->host())))
    return url->text();
  return defaultBaseURL();
}

AccountServerClient::AccountServerClient(QNetworkAccessManager& network, std::string baseURL, int timeoutMilliseconds)
    : network_(network), baseURL_(std::move(baseURL)), timeoutMilliseconds_(timeoutMilliseconds) {}

// The code is checked before the status. Status 400 with "rate_limited" gives rateLimited, 503
// with an unknown code gives unavailable, and 500 with no code gives network.
AccountServerError AccountServerClient::error(int status, const std::optional<std::string>& code) {
  if (code) {
    if (*code == "bad_request")
      return AccountServerError::badRequest;
    if (*code == "bad_code")
      return AccountServerError::badCode;
    if (*code == "rate_limited")
      return AccountServerError::rateLimited;
    if (*code == "signed_out")
      return AccountServerError::signedOut;
    if (*code == "unavailable")
      return AccountServerError::unavailable;
  }
  if (status == 429)
    return AccountServerError::rateLimited;
  if (status == 503)
    return AccountServerError::unavailable;
  return AccountServerError::network;
}

QCoro::Task<AccountServerResult<std::string>> AccountServerClient::post(std::string path, Json body) {
  QUrl address(QString::fromStdString(baseURL_));
  QString basePath = address.path();
  // Trailing slashes are removed so the paths join with one slash: a base path "/v1/" plus
  // "/api/account/code" gives "/v1/api/account/code".
  while (basePath.endsWith('/'))
    basePath.chop(1);
  address.setPath(basePath + QString::fromStdString(path));

  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  request.setRawHeader("Accept", "application/json");
  // Caching is off both ways, so every call reaches the server and no answer carrying a token is
  // stored.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setTransferTimeout(timeoutMilliseconds_);

  // The body is dumped compact, and invalid UTF-8 in a string is replaced rather than thrown.
  QByteArray payload = QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
  Result<NetworkAnswer, std::string> answer =
      (co_await sendLimited(network_, request, payload, kMaxAnswerBytes)).answer();
  // A transfer that failed, or a reply without an HTTP status, is no answer of the server.
  if (!answer || answer.value().status == 0)
    co_return AccountServerError::network;
  int status = answer.value().status;
  const QByteArray& bytes = answer.value().body;

  std::string text = bytes.toStdString();
  auto record = readFailure(json::parse(text));
  // All three conditions must hold. A 200 answer with {"ok":false,"error":"bad_code"} gives
  // badCode, and a 200 answer without "ok" gives network.
  if (status == 200 && record && record->ok == true)
    co_return std::move(text);
  // Without a readable record there is no code, so only the status decides.
  co_return error(status, record ? record->error : std::nullopt);
}

QCoro::Task<AccountServerResult<Done>> AccountServerClient::requestCode(std::string email) {
  Json body = Json::object();
  body["email"] = email;
  // The answer's body is not read; any success counts as done.
  auto answer = co_await post("/api/account/code", std::move(body));
  if (!answer)
    co_return answer.error();
  co_return Done{};
}

QCoro::Task<AccountServerResult<AccountServing::SignInAnswer>> AccountServerClient::signIn(std::string email,
                                                                                           std::string code,
                                                                                           std::string deviceID,
                                                                                           std::string platform) {
  // Spelled "deviceId", like "collapseId", while the token's key is "deviceToken".
  Json body = Json::object();
  body["email"] = email;
  body["code"] = code;
  body["deviceId"] = deviceID;
  body["platform"] = platform;
  auto answer = co_await post("/api/account/sign-in", std::move(body));
  if (!answer)
    co_return answer.error();
  SignInAnswer signedIn;
  auto record = json::parse(answer.value());
  if (!record)
    co_return AccountServerError::network;
  // A missing token leaves deviceToken empty for the store to check, while a token that is not a
  // string fails the call.
  if (const Json* token = json::find(*record, "deviceToken")) {
    if (!token->is_string())
      co_return AccountServerError::network;
    signedIn.deviceToken = token->get<std::string>();
  }
  co_return signedIn;
}

QCoro::Task<AccountServerResult<Done>> AccountServerClient::signOut(std::string deviceToken) {
  Json body = Json::object();
  body["deviceToken"] = deviceToken;
  auto answer = co_await post("/api/account/sign-out", std::move(body));
  if (!answer)
    co_return answer.error();
  co_return Done{};
}

QCoro::Task<AccountServerResult<int>> AccountServerClient::sendToPhones(std::string deviceToken, std::string sealed,
                                                                        std::string kind,
                                                                        std::optional<std::string> collapseID) {
  Json body = Json::object();
  body["deviceToken"] = deviceToken;
  body["sealed"] = sealed;
  body["kind"] = kind;
  // "collapseId" is sent only when given; otherwise the key is absent.
  if (collapseID)
    body["collapseId"] = *collapseID;
  auto answer = co_await post("/api/push/send", std::move(body));
  if (!answer)
    co_return answer.error();
  int delivered = 0;
  auto record = json::parse(answer.value());
  const Json* count = record ? json::find(*record, "delivered") : nullptr;
  // A missing or unreadable count gives 0 rather than an error, because the send itself succeeded.
  if (!count || !fromJson(*count, delivered))
    delivered = 0;
  co_return delivered;
}

}  // namespace pondrel
