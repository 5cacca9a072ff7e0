/*
 * Fills the settings from the build's constants. Client identifiers and the Google secret are
 * copied as they are. Each host becomes an HTTPS base address without a trailing slash.
 */
#include "app/accounts/AccountServiceSettings.h"

#include "app/accounts/AccountBuildSettings.h"

namespace pondrel {

AccountServiceSettings AccountServiceSettings::fromBuild() {
  auto https = [](const char* host) { return std::string("https://") + host; };
  AccountServiceSettings settings;
  settings.googleClientID = build::kGoogleClientID;
  settings.microsoftClientID = build::kMicrosoftClientID;
  settings.googleClientSecret = build::kGoogleClientSecret;
  settings.googleAuthorizeBase = https(build::kGoogleAccountsHost);
  settings.googleTokenBase = https(build::kGoogleTokenHost);
  settings.googleUserInfoBase = https(build::kGoogleUserInfoHost);
  settings.microsoftLoginBase = https(build::kMicrosoftLoginHost);
  settings.microsoftGraphBase = https(build::kMicrosoftGraphHost);
  settings.googleCalendarBase = https(build::kGoogleCalendarHost);
  settings.googleScopeBase = https(build::kGoogleApiHost);
  // Same host as `microsoftGraphBase`, used here as the scope-name prefix rather than as an
  // address that is called.
  settings.microsoftScopeBase = https(build::kMicrosoftGraphHost);
  return settings;
}

}  // namespace pondrel
