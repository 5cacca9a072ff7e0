/*
 * Reads an account kind from JSON; non-strings and unknown texts fail and leave `out` unchanged.
 */
#include "app/accounts/AccountKind.h"

namespace pondrel {

bool fromJson(const Json& value, AccountKind& out) {
  if (!value.is_string())
    return false;
  auto kind = accountKindFromText(value.get_ref<const std::string&>());
  if (!kind)
    return false;
  out = *kind;
  return true;
}

}  // namespace pondrel
