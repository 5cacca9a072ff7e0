#pragma once

#include "app/accounts/AccountKind.h"

#include <string>

namespace pondrel {

/// Where the calendar-account sign-in, profile and calendar requests go, and as whom. The
/// production values are settings of the build (the client identifiers of the application's
/// registrations, the services' published hosts); tests point the addresses at loopback
/// servers.
struct AccountServiceSettings {
  /// Empty: that service is not configured and no sign-in can start.
  std::string googleClientID;
  std::string microsoftClientID;
  /// The secret of Google's "Desktop app" client, which its token endpoint requires. Google
  /// ships it inside installed applications and does not treat it as confidential; it is still
  /// never logged. Microsoft's public clients have none.
  std::string googleClientSecret;

  // Base addresses, scheme and host (and port), without a trailing "/".
  std::string googleAuthorizeBase;
  std::string googleTokenBase;
  std::string googleUserInfoBase;
  std::string microsoftLoginBase;
  std::string microsoftGraphBase;
  /// The Google Calendar API (Microsoft calendars are read from `microsoftGraphBase`).
  std::string googleCalendarBase;
  /// The resource prefixes of the requested scopes; names, not addresses that are called.
  std::string googleScopeBase;
  std::string microsoftScopeBase;

  const std::string& clientID(AccountKind kind) const {
    return kind == AccountKind::google ? googleClientID : microsoftClientID;
  }

  /// The values this program was built with.
  static AccountServiceSettings fromBuild();

  bool operator==(const AccountServiceSettings&) const = default;
};

}  // namespace pondrel
