#pragma once

#include "app/accounts/AccountKind.h"
#include "app/accounts/AccountResult.h"
#include "app/accounts/AccountServiceSettings.h"

#include <QCoroTask>

#include <string>

class QNetworkAccessManager;

/// The e-mail address of the account that has just signed in, asked of the service's profile
/// endpoint with the new access token: Microsoft Graph's "/v1.0/me" ("mail", else
/// "userPrincipalName") or Google's OpenID Connect user info ("email").
namespace pondrel::ProfileLookup {

/// The address trimmed of surrounding white space, letter case kept. Fails with `network`
/// for transfer failures, "The account has no email address." when the profile holds none,
/// and "Could not read the account email (STATUS)." for any answer outside 200-299.
QCoro::Task<AccountResult<std::string>> email(QNetworkAccessManager& network, AccountKind kind, std::string accessToken,
                                              AccountServiceSettings settings);

}  // namespace pondrel::ProfileLookup
