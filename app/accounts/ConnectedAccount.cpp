/*
 * Builds account ids and account values from a service kind and an address, and converts accounts
 * to and from their JSON objects.
 */
#include "app/accounts/ConnectedAccount.h"

#include "core/base/Text.h"

namespace pondrel {

std::string ConnectedAccount::idFor(AccountKind kind, std::string_view email) {
  std::string id(toText(kind));
  id += ':';
  id += text::lowercased(text::trimmed(email));
  return id;
}

ConnectedAccount ConnectedAccount::make(AccountKind kind, std::string_view email) {
  return ConnectedAccount{idFor(kind, email), kind, text::trimmed(email)};
}

bool fromJson(const Json& value, ConnectedAccount& out) {
  // The fields are read into a local copy, so a failed read leaves `out` unchanged.
  ConnectedAccount account;
  JsonObjectReader reader(value);
  reader.require("id", account.id).require("kind", account.kind).require("email", account.email);
  if (!reader.ok())
    return false;
  out = std::move(account);
  return true;
}

Json toJson(const ConnectedAccount& account) {
  return Json{{"id", account.id}, {"kind", toJson(account.kind)}, {"email", account.email}};
}

}  // namespace pondrel
