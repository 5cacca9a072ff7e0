/*
 * Runs the browser sign-in and the token renewal against a service's OAuth endpoints. `authorize`
 * makes a PKCE verifier and a state value, starts a loopback listener, opens the browser through
 * `runSession` and waits for the redirect. It then checks the redirect and exchanges the code in
 * `tokenRequest`. `refresh` goes straight to `tokenRequest`. Every transfer passes through `send`.
 * At most one listener waits at a time, held in `pendingSignIn_`.
 */
#include "app/accounts/OAuthFlow.h"

#include "app/accounts/OAuthEndpoints.h"
#include "core/base/Json.h"
#include "core/base/Text.h"
#include "platform/desktop/BrowserOpener.h"
#include "platform/desktop/LoopbackRedirectListener.h"
#include "platform/network/LimitedTransfer.h"
#include "platform/network/OAuthTokens.h"
#include "platform/network/PKCE.h"
#include "platform/system/LaterDeleter.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace pondrel {

namespace {

// This time-out is set on every request in `send`.
constexpr int kTransferTimeoutMilliseconds = 30'000;
// Token and profile answers are a few hundred bytes; a larger answer is not one of them.
constexpr qint64 kMaxAnswerBytes = 1 << 20;
// This is the cap used by `cutServiceText`.
constexpr std::size_t kMaxServiceTextCharacters = 200;
// This lifetime is used when a successful token answer carries no "expires_in": the token then
// counts as valid for one hour from `now_`.
constexpr double kDefaultLifetimeSeconds = 3600;

// What a token endpoint answers (RFC 6749 section 5): the tokens, or the error that refused
// them. Every key is optional, but one of the wrong type makes the whole answer unreadable.
struct TokenResponse {
  OAuthTokens tokens;
  std::optional<std::string> error;
  std::optional<std::string> errorDescription;
};

// Gives nothing when the body is not JSON or when a known key has the wrong type. Success answers
// and error answers both produce a value, so callers decide by the HTTP status.
std::optional<TokenResponse> readTokenResponse(const QByteArray& body) {
  auto json = json::parse(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
  if (!json)
    return std::nullopt;
  TokenResponse response;
  JsonObjectReader reader(*json);
  if (!readOAuthTokens(reader, response.tokens))
    return std::nullopt;
  // The error fields are read from the same reader after the tokens, so the single `ok()` check
  // covers both.
  reader.read("error", response.error).read("error_description", response.errorDescription);
  if (!reader.ok())
    return std::nullopt;
  return response;
}

// Texts from a service reach the user only as their first non-empty line (the whole text
// when it has none) and at most 200 characters.
std::string cutServiceText(std::string_view text) {
  // The whole text is kept when no line is non-empty. For example, "\nBad request\nmore" gives
  // "Bad request".
  std::string_view line = text;
  for (std::string_view piece : text::splitLines(text)) {
    if (!piece.empty()) {
      line = piece;
      break;
    }
  }
  return text::prefix(line, kMaxServiceTextCharacters);
}

// The error codes that mean the refresh token is dead and the user must sign in again.
bool isInvalidGrant(std::string_view error) { return error == "invalid_grant" || error == "interaction_required"; }

// Who is asking: the client identifier, and the client secret where the service issued one.
FormFields clientFields(const OAuthEndpoints& endpoints) {
  // "client_id" is always the first field; the secret follows only when the settings give one.
  FormFields fields{{"client_id", endpoints.clientID}};
  if (!endpoints.clientSecret.empty())
    fields.push_back({"client_secret", endpoints.clientSecret});
  return fields;
}

// Milliseconds since the epoch are divided by 1000, so the date keeps fractions of a second.
Date systemNow() { return Date::fromUnix(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0); }

}  // namespace

OAuthFlow::OAuthFlow(QNetworkAccessManager& network, BrowserOpener& browser, AccountServiceSettings settings,
                     QObject* parent)
    : QObject(parent), network_(network), browser_(browser), settings_(std::move(settings)), now_(systemNow) {}

// Cancels any waiting sign-in so that no listener is left waiting on a flow that is gone.
OAuthFlow::~OAuthFlow() { cancelSignIn(); }

void OAuthFlow::cancelSignIn() {
  if (pendingSignIn_)
    pendingSignIn_->cancel();
}

std::shared_ptr<LoopbackRedirectListener> OAuthFlow::startListener(const std::string& state) {
  // The previous listener is cancelled before the new one is made, so only one sign-in waits at a
  // time.
  cancelSignIn();
  // Deleted later, never from inside its own `finished` signal.
  std::shared_ptr<LoopbackRedirectListener> listener(
      new LoopbackRedirectListener(std::string(kRedirectPath), state, signInTimeout_), LaterDeleter{});
  // A listener that cannot listen is not recorded as pending; `authorize` reports this as
  // `signInWindowFailed`.
  if (!listener->listen())
    return nullptr;
  pendingSignIn_ = listener;
  return listener;
}

QCoro::Task<AccountResult<TokenSet>> OAuthFlow::authorize(AccountKind kind) {
  // The pointer becomes null if the flow is destroyed while the coroutine is suspended, and it is
  // checked after each wait before any member is used.
  QPointer<OAuthFlow> self(this);
  OAuthEndpoints endpoints = OAuthEndpoints::make(kind, settings_);
  // Without a client id, nothing is opened.
  if (endpoints.clientID.empty())
    co_return AccountError::notConfigured();
  // The verifier stays here until the token exchange, and only its challenge goes to the browser.
  // The state ties the redirect to this sign-in.
  const std::string verifier = PKCE::randomString(64);
  const std::string state = PKCE::randomString(32);

  auto listener = startListener(state);
  if (!listener)
    co_return AccountError::signInWindowFailed();
  // The redirect address is known only once the listener is open. The token exchange must send the
  // same value again.
  endpoints.redirectURI = listener->redirectURI();
  auto address = endpoints.signInAddress(kind, PKCE::challenge(verifier), state);
  if (!address) {
    // No browser opens in this case, so the listener is stopped here.
    listener->cancel();
    co_return AccountError::signInAddressFailed();
  }

  AccountResult<Url> redirect = co_await runSession(std::move(*address), std::move(listener));
  // If the flow was destroyed during the wait, the result is `cancelled` and no member is touched.
  if (!self)
    co_return AccountError::cancelled();
  if (!redirect)
    co_return redirect.error();

  const Url& target = redirect.value();
  if (auto error = target.queryValue("error")) {
    // "access_denied" means the user declined, which is reported as `cancelled` rather than as a
    // service error.
    if (*error == "access_denied")
      co_return AccountError::cancelled();
    auto description = target.queryValue("error_description");
    // The description is preferred over the bare code, and it is cut to its first line and 200
    // characters.
    co_return AccountError::server(cutServiceText(description ? *description : *error));
  }
  // The listener already refused a foreign state; this keeps the check next to its use.
  auto returnedState = target.queryValue("state");
  if (!returnedState || *returnedState != state)
    co_return AccountError::signInStateMismatch();
  auto code = target.queryValue("code");
  if (!code || code->empty())
    co_return AccountError::signInReturnedNoCode();

  // The verifier proves to the token endpoint that this client made the challenge. The
  // redirect_uri must match the one given at sign-in.
  FormFields form = clientFields(endpoints);
  form.push_back({"code", *code});
  form.push_back({"code_verifier", verifier});
  form.push_back({"grant_type", "authorization_code"});
  form.push_back({"redirect_uri", endpoints.redirectURI});
  // Only Microsoft receives the scopes again in the exchange.
  if (kind == AccountKind::microsoft)
    form.push_back({"scope", endpoints.scopeText()});
  // A new sign-in has no earlier refresh token to keep. Passing false means that a refused grant
  // here becomes a `server` error, not `signInExpired`.
  co_return co_await tokenRequest(endpoints.tokenURL, std::move(form), std::nullopt, false);
}

QCoro::Task<AccountResult<TokenSet>> OAuthFlow::refresh(AccountKind kind, std::string refreshToken) {
  OAuthEndpoints endpoints = OAuthEndpoints::make(kind, settings_);
  FormFields form = clientFields(endpoints);
  form.push_back({"grant_type", "refresh_token"});
  // The token is copied into the form first, because it is moved into `tokenRequest` below.
  form.push_back({"refresh_token", refreshToken});
  if (kind == AccountKind::microsoft)
    form.push_back({"scope", endpoints.scopeText()});
  // The old refresh token is passed along so that it is kept when the service sends no new one.
  co_return co_await tokenRequest(endpoints.tokenURL, std::move(form), std::move(refreshToken), true);
}

QCoro::Task<AccountResult<Url>> OAuthFlow::runSession(Url address, std::shared_ptr<LoopbackRedirectListener> listener) {
  QPointer<OAuthFlow> self(this);
  if (!listener)
    co_return AccountError::signInWindowFailed();
  // A listener that has already finished, for example one cancelled meanwhile, skips the browser
  // and goes straight to its result.
  if (!listener->isFinished()) {
    if (!browser_.open(address.text())) {
      listener->cancel();
      co_return AccountError::signInWindowFailed();
    }
    auto finished = qCoro(listener.get(), &LoopbackRedirectListener::finished);
    co_await finished;
  }
  // The pending slot is cleared only when it still holds this listener, since a newer sign-in may
  // have replaced it, and only while the flow still exists.
  if (self && pendingSignIn_ == listener)
    pendingSignIn_.reset();

  const auto& result = listener->result();
  if (!result)
    co_return AccountError::signInReturnedNothing();
  switch (result->outcome) {
  case LoopbackRedirectListener::Outcome::redirected:
    if (!result->target)
      co_return AccountError::signInReturnedNothing();
    co_return *result->target;
  case LoopbackRedirectListener::Outcome::stateMismatch:
    co_return AccountError::signInStateMismatch();
  // A time-out and a cancellation both fall through to `cancelled`.
  case LoopbackRedirectListener::Outcome::timedOut:
  case LoopbackRedirectListener::Outcome::cancelled:
    break;
  }
  co_return AccountError::cancelled();
}

QCoro::Task<AccountResult<TokenSet>> OAuthFlow::tokenRequest(std::string url, FormFields form,
                                                             std::optional<std::string> previousRefresh,
                                                             bool isRefresh) {
  QPointer<OAuthFlow> self(this);
  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
  request.setRawHeader("Accept", "application/json");
  // Sending a form body makes this a POST.
  AccountResult<Answer> sent = co_await send(network_, std::move(request), formBody(form));
  if (!self)
    co_return AccountError::cancelled();
  if (!sent)
    co_return sent.error();

  const Answer& answer = sent.value();
  auto response = readTokenResponse(answer.body);
  if (answer.status >= 200 && answer.status <= 299) {
    if (!response || !response->tokens.accessToken || response->tokens.accessToken->empty())
      co_return AccountError::signInReturnedNoAccessToken();
    const OAuthTokens& answered = response->tokens;
    TokenSet tokens;
    tokens.accessToken = *answered.accessToken;
    // After `authorize` there is no previous token, so the set may end up with no refresh token.
    tokens.refreshToken = answered.refreshToken ? answered.refreshToken : previousRefresh;
    // Expiry is the clock plus "expires_in". For example, a clock at 1000 s and expires_in 3599
    // give 4599 s; without "expires_in", 1000 s gives 4600 s.
    tokens.expiresAt = now_() + answered.expiresIn.value_or(kDefaultLifetimeSeconds);
    co_return tokens;
  }
  // `signInExpired` applies only to a renewal answered with 400 or 401 carrying "invalid_grant" or
  // "interaction_required". Every other refusal becomes a `server` sentence.
  if (isRefresh && (answer.status == 400 || answer.status == 401) && response && response->error &&
      isInvalidGrant(*response->error))
    co_return AccountError::signInExpired();
  co_return AccountError::server(shortMessage(answer.body, answer.status));
}

QCoro::Task<AccountResult<OAuthFlow::Answer>> OAuthFlow::send(QNetworkAccessManager& network, QNetworkRequest request,
                                                              std::optional<QByteArray> body) {
  request.setTransferTimeout(kTransferTimeoutMilliseconds);
  // Answers are capped at 1 MiB.
  Result<NetworkAnswer, std::string> answer =
      (co_await sendLimited(network, std::move(request), std::move(body), kMaxAnswerBytes)).answer();
  if (!answer)
    co_return AccountError::network(answer.error());
  // Status and body are passed on for any status; callers judge the status themselves.
  co_return Answer{answer.value().status, answer.value().body};
}

std::string OAuthFlow::shortMessage(const QByteArray& body, int status) {
  auto response = readTokenResponse(body);
  if (response && response->errorDescription)
    return cutServiceText(*response->errorDescription);
  if (response && response->error)
    return cutServiceText(*response->error);
  // The numbered fallback is used when the body does not read or carries neither error field.
  return AccountError::serviceAnsweredWithError(status).text();
}

}  // namespace pondrel
