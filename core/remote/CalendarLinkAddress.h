#pragma once

#include "core/base/Url.h"

#include <string_view>

/// Checks and normalises the address of a subscribed calendar feed as the user typed or
/// pasted it. Pure.
namespace pondrel::CalendarLinkAddress {

/// Every kind of unusable link; the caller supplies the words shown to the user.
enum class Problem { badLink };

/// A "webcal://", "webcals://" or "https://" link (scheme in any letter case, surrounding
/// blanks ignored) as the https link to fetch, keeping the rest as written. Plain http and
/// every other scheme are refused, because the feed may carry private calendar data. Throws
/// Problem::badLink for anything unusable.
Url normalize(std::string_view link);

}  // namespace pondrel::CalendarLinkAddress
