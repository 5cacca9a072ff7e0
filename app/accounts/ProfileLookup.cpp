/*
 * Looks up the signed-in address: a bearer-token GET to the service's profile endpoint through
 * `OAuthFlow::send`, then picks the address out of the JSON answer. A status outside 200-299 fails
 * before the body is read.
 */
#include "app/accounts/ProfileLookup.h"

#include "app/accounts/OAuthFlow.h"
#include "core/base/Json.h"
#include "core/base/Text.h"

#include <QNetworkRequest>
#include <QUrl>

namespace pondrel::ProfileLookup {

namespace {

// Microsoft is asked only for the two address fields. Any kind other than microsoft gets the
// Google user-info address.
std::string profileAddress(AccountKind kind, const AccountServiceSettings& settings) {
  switch (kind) {
  case AccountKind::microsoft:
    return settings.microsoftGraphBase + "/v1.0/me?$select=mail,userPrincipalName";
  case AccountKind::google:
    break;
  }
  return settings.googleUserInfoBase + "/v1/userinfo";
}

// A field counts when it is a string that is not blank; its value is then the trimmed text.
std::optional<std::string> usableField(const Json& profile, std::string_view key) {
  const Json* value = json::find(profile, key);
  if (!value || !value->is_string())
    return std::nullopt;
  std::string text = text::trimmed(value->get_ref<const std::string&>());
  if (text.empty())
    return std::nullopt;
  return text;
}

std::optional<std::string> addressIn(AccountKind kind, const Json& profile) {
  if (kind == AccountKind::google)
    return usableField(profile, "email");
  // For Microsoft, "mail" is preferred, and "userPrincipalName" is used when "mail" is missing or
  // blank. Google has only "email".
  if (auto mail = usableField(profile, "mail"))
    return mail;
  return usableField(profile, "userPrincipalName");
}

}  // namespace

QCoro::Task<AccountResult<std::string>> email(QNetworkAccessManager& network, AccountKind kind, std::string accessToken,
                                              AccountServiceSettings settings) {
  QNetworkRequest request(QUrl(QString::fromStdString(profileAddress(kind, settings))));
  request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + accessToken));
  request.setRawHeader("Accept", "application/json");
  // With no body, `send` makes a GET request.
  auto sent = co_await OAuthFlow::send(network, std::move(request), std::nullopt);
  if (!sent)
    co_return sent.error();

  const OAuthFlow::Answer& answer = sent.value();
  if (answer.status < 200 || answer.status > 299)
    co_return AccountError::profileReadFailed(answer.status);
  auto profile = json::parse(std::string_view(answer.body.constData(), static_cast<std::size_t>(answer.body.size())));
  // An unparsable body and a profile with no usable field both end as `profileHasNoEmail`.
  auto address = profile ? addressIn(kind, *profile) : std::nullopt;
  if (!address)
    co_return AccountError::profileHasNoEmail();
  co_return *address;
}

}  // namespace pondrel::ProfileLookup
