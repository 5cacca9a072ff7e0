#include "core/companion/WidgetLink.h"

#include "core/base/Text.h"

namespace pondrel {

Url WidgetLink::openURL() { return Url::build("pondrel", "widget-open"); }

Url WidgetLink::joinURL(const std::string& id) {
  if (id.empty())
    return openURL();
  return Url::build("pondrel", "widget-join", {}, {QueryItem{"id", id}});
}

std::optional<WidgetLink> WidgetLink::parse(const Url& url) {
  if (text::lowercased(url.scheme()) != "pondrel")
    return std::nullopt;
  const std::string host = text::lowercased(url.host());
  if (host == "widget-open")
    return open();
  if (host != "widget-join")
    return std::nullopt;
  // Only the first "id" item counts, even when it is empty and a later one is not.
  for (const QueryItem& item : url.queryItems()) {
    if (item.name != "id")
      continue;
    if (!item.value || item.value->empty())
      return std::nullopt;
    return join(*item.value);
  }
  return std::nullopt;
}

}  // namespace pondrel
