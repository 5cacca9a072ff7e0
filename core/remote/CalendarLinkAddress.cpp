/*
 * Turns a typed feed address into an https Url: it trims the text, matches a known scheme ignoring
 * ASCII case, replaces that scheme with https and parses the result.
 */
#include "core/remote/CalendarLinkAddress.h"

#include "core/base/Text.h"

#include <array>

namespace pondrel::CalendarLinkAddress {

namespace {

// Folds only A to Z in text, so prefix must already be lowercase.
bool startsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

}  // namespace

std::optional<Url> normalize(std::string_view link) {
  static constexpr std::array<std::string_view, 3> kSchemes = {"webcals://", "webcal://", "https://"};
  std::string trimmed = text::trimmed(link);
  for (std::string_view scheme : kSchemes) {
    if (!startsWithFolded(trimmed, scheme))
      continue;
    auto url = Url::parse("https://" + trimmed.substr(scheme.size()));
    // A matched link that does not parse or has no host ends the search with none.
    if (!url || url->host().empty())
      return std::nullopt;
    return url;
  }
  return std::nullopt;
}

}  // namespace pondrel::CalendarLinkAddress
