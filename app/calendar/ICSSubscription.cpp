/*
 * Converts one subscription to and from a JSON object of four texts; `toJson` writes the address
 * as its text, and `fromJson` parses it back.
 */
#include "app/calendar/ICSSubscription.h"

namespace pondrel {

bool fromJson(const Json& value, ICSSubscription& out) {
  ICSSubscription subscription;
  std::string address;
  JsonObjectReader reader(value);
  reader.require("id", subscription.id)
      .require("url", address)
      .require("title", subscription.title)
      .require("colorHex", subscription.colorHex);
  if (!reader.ok())
    return false;
  auto url = Url::parse(address);
  if (!url || url->scheme().empty())
    return false;
  subscription.url = std::move(*url);
  // Assigned only at the end, so any failure above leaves `out` untouched.
  out = std::move(subscription);
  return true;
}

Json toJson(const ICSSubscription& subscription) {
  return Json{{"id", subscription.id},
              {"url", subscription.url.text()},
              {"title", subscription.title},
              {"colorHex", subscription.colorHex}};
}

}  // namespace pondrel
