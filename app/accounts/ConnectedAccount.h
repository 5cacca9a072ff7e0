#pragma once

#include "app/accounts/AccountKind.h"
#include "core/base/Json.h"

#include <string>
#include <string_view>

namespace pondrel {

/// One signed-in calendar account. The id is the kind's stored text, ":" and the lower-cased
/// e-mail address, so the same address connected again on the same service (in any letter
/// case) is the same account, while on the other service it is another one. The id also names
/// the account's keyring item and prefixes its calendar ids.
struct ConnectedAccount {
  std::string id;
  AccountKind kind = AccountKind::google;
  /// As the service's profile gave it: surrounding white space removed, letter case kept.
  std::string email;

  /// The account for an address the service reported.
  static ConnectedAccount make(AccountKind kind, std::string_view email);
  static std::string idFor(AccountKind kind, std::string_view email);

  bool operator==(const ConnectedAccount&) const = default;
};

/// "id", "kind" and "email" are all required; unknown keys are ignored.
bool fromJson(const Json& value, ConnectedAccount& out);
Json toJson(const ConnectedAccount& account);

}  // namespace pondrel
