#pragma once

#include "core/base/Url.h"

#include <optional>
#include <string_view>

/// Checks and normalises the address of a subscribed calendar feed as the user typed or
/// pasted it. Pure.
namespace pondrel::CalendarLinkAddress {

/// A "webcal://", "webcals://" or "https://" link (scheme in any letter case, surrounding
/// blanks ignored) as the https link to fetch, keeping the rest as written. Plain http and
/// every other scheme are refused, because the feed may carry private calendar data. None for
/// anything unusable: there is one way to be unusable, and the caller supplies the words.
std::optional<Url> normalize(std::string_view link);

}  // namespace pondrel::CalendarLinkAddress
