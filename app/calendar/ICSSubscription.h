#pragma once

#include "core/base/Json.h"
#include "core/base/Url.h"

#include <string>

namespace pondrel {

/// One subscribed iCalendar link. The id is made once when the link is added and names the
/// subscription everywhere, also inside its calendar's id; the title is the name chosen then
/// and never changes.
struct ICSSubscription {
  /// A random UUID in upper-case standard form.
  std::string id;
  /// The https address of the feed, exactly as the user's text gave it (letter case kept).
  Url url;
  std::string title;
  /// "#" and six upper-case hexadecimal digits.
  std::string colorHex;

  bool operator==(const ICSSubscription&) const = default;
};

/// "id", "url", "title" and "colorHex" are all required texts, and "url" must be an address
/// with a scheme.
bool fromJson(const Json& value, ICSSubscription& out);
Json toJson(const ICSSubscription& subscription);

}  // namespace pondrel
