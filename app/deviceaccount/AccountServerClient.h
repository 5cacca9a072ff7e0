#pragma once

#include "app/deviceaccount/AccountServing.h"
#include "core/base/Json.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace pondrel {

class Defaults;

/// The account server over HTTPS: four JSON POST calls under one root address. A call
/// succeeds only on status 200 with a JSON object whose "ok" is true; everything else the
/// server or the network refuses becomes one `AccountServerError`. Nothing is retried and
/// nothing is logged here, since the bodies carry the device token.
class AccountServerClient final : public AccountServing {
public:
  static constexpr int defaultTimeoutMilliseconds = 20'000;
  /// The defaults key that can point the application at another server.
  static constexpr std::string_view serverURLKey = "accountServerURL";

  /// The built-in root address (a build setting).
  static std::string defaultBaseURL();
  /// The root address a run uses: the text under `accountServerURL` when it is an https
  /// address, or an http one for a loopback host (the device token travels to it);
  /// otherwise the built-in address.
  static std::string baseURL(const Defaults& defaults);

  AccountServerClient(QNetworkAccessManager& network, std::string baseURL,
                      int timeoutMilliseconds = defaultTimeoutMilliseconds);

  /// A known error code wins over the status: "bad_request", "bad_code", "rate_limited",
  /// "signed_out", "unavailable"; else 429 is rateLimited, 503 unavailable, the rest network.
  static AccountServerError error(int status, const std::optional<std::string>& code);

  QCoro::Task<AccountServerResult<Done>> requestCode(std::string email) override;
  QCoro::Task<AccountServerResult<SignInAnswer>> signIn(std::string email, std::string code, std::string deviceID,
                                                        std::string platform) override;
  QCoro::Task<AccountServerResult<Done>> signOut(std::string deviceToken) override;
  QCoro::Task<AccountServerResult<int>> sendToPhones(std::string deviceToken, std::string sealed, std::string kind,
                                                     std::optional<std::string> collapseID) override;

  const std::string& baseURLText() const { return baseURL_; }

private:
  /// The answer's body on success.
  QCoro::Task<AccountServerResult<std::string>> post(std::string path, Json body);

  QNetworkAccessManager& network_;
  std::string baseURL_;
  int timeoutMilliseconds_;
};

}  // namespace pondrel
