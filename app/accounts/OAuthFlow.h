#pragma once

#include "app/accounts/AccountKind.h"
#include "app/accounts/AccountResult.h"
#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/SignInTimeout.h"
#include "app/accounts/TokenSet.h"
#include "core/base/Date.h"
#include "core/base/Url.h"
#include "platform/network/FormBody.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace pondrel {

class BrowserOpener;
class LoopbackRedirectListener;

/// The OAuth 2.0 authorization-code sign-in of a public desktop client with PKCE, and the
/// renewal of its access token. The sign-in page opens in the user's browser, which returns
/// the code to a listener on this computer's loopback address (RFC 8252). Google's desktop
/// clients also send their (not confidential) client secret, which is never logged. Every failure is an `AccountError`: `network` for transfers, `cancelled` for a
/// declined, cancelled or timed-out sign-in, `signInExpired` only for a refused renewal, and
/// `server` with a sentence otherwise. Nothing is retried here. Main thread.
class OAuthFlow : public QObject {
public:
  /// One answered request: the HTTP status (0 when the answer was not HTTP) and the body.
  struct Answer {
    int status = 0;
    QByteArray body;
    bool operator==(const Answer&) const = default;
  };

  static constexpr std::string_view kRedirectPath = "/oauth2redirect";

  /// The network manager and the browser must outlive the flow.
  OAuthFlow(QNetworkAccessManager& network, BrowserOpener& browser, AccountServiceSettings settings,
            QObject* parent = nullptr);
  ~OAuthFlow() override;

  /// The clock that dates the tokens' expiry; the system clock unless a test sets another.
  void setClock(std::function<Date()> now) { now_ = std::move(now); }
  /// How long a sign-in waits for the browser before it counts as cancelled.
  void setSignInTimeout(std::chrono::milliseconds timeout) { signInTimeout_ = timeout; }

  /// A new sign-in: PKCE verifier and state, the loopback listener, the browser, then the
  /// code exchanged for tokens. A second sign-in cancels one still waiting.
  QCoro::Task<AccountResult<TokenSet>> authorize(AccountKind kind);
  /// Ends a waiting sign-in as `cancelled`.
  void cancelSignIn();
  /// Renews the access token; the refresh token is kept when the service sends no new one.
  QCoro::Task<AccountResult<TokenSet>> refresh(AccountKind kind, std::string refreshToken);

  /// Opens the address in the browser and waits for the listener's redirect; gives the
  /// redirect's request target.
  QCoro::Task<AccountResult<Url>> runSession(Url address, std::shared_ptr<LoopbackRedirectListener> listener);

  /// Performs one request (a POST when there is a body) with a 30-second time-out; a
  /// transfer failure gives `network` with the system's description.
  static QCoro::Task<AccountResult<Answer>> send(QNetworkAccessManager& network, QNetworkRequest request,
                                                 std::optional<QByteArray> body);

private:
  /// The sentence for a refused token answer: the service's "error_description", else its
  /// "error", else the numbered fallback; first line only, at most 200 characters.
  static std::string shortMessage(const QByteArray& body, int status);
  QCoro::Task<AccountResult<TokenSet>> tokenRequest(std::string url, FormFields form,
                                                    std::optional<std::string> previousRefresh, bool isRefresh);
  std::shared_ptr<LoopbackRedirectListener> startListener(const std::string& state);

  QNetworkAccessManager& network_;
  BrowserOpener& browser_;
  AccountServiceSettings settings_;
  std::function<Date()> now_;
  std::chrono::milliseconds signInTimeout_ = kSignInTimeout;
  std::shared_ptr<LoopbackRedirectListener> pendingSignIn_;
};

}  // namespace pondrel
