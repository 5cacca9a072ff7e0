#include "core/links/OrganizerAddress.h"

#include "core/base/Text.h"

#include <string_view>

namespace pondrel::OrganizerAddress {

namespace {

// Angle brackets, quotes, separators and URL characters rule out display names, address lists and
// links.
constexpr std::string_view kForbidden = ",;<>\"()[]\\/&#%";

bool startsWithMailto(std::string_view text) {
  static constexpr std::string_view kMailto = "mailto:";
  if (text.size() < kMailto.size())
    return false;
  return text::lowercased(text.substr(0, kMailto.size())) == kMailto;
}

bool hasUsableParts(std::string_view address) {
  std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos)
    return false;
  std::string_view domain = address.substr(at + 1);
  return domain.find('.') != std::string_view::npos && !domain.starts_with('.') && !domain.ends_with('.');
}

}  // namespace

std::optional<std::string> clean(const std::optional<std::string>& raw) {
  if (!raw)
    return std::nullopt;
  std::string text = text::trimmed(*raw);
  if (text.empty())
    return std::nullopt;
  std::string_view rest = text;
  // Seven is the length of "mailto:".
  if (startsWithMailto(rest))
    rest.remove_prefix(7);
  // With no '?' present, `find` gives npos and `substr` keeps the whole rest.
  rest = rest.substr(0, rest.find('?'));
  std::string address = text::trimmed(rest);
  if (!hasUsableParts(address))
    return std::nullopt;
  if (text::containsWhiteSpace(address) || address.find_first_of(kForbidden) != std::string::npos)
    return std::nullopt;
  return address;
}

}  // namespace pondrel::OrganizerAddress
