/*
 * Recognises Zoom and Teams web links by the hosts in the detector's service table and rewrites
 * them into app-scheme links. A Zoom link is rebuilt from its decoded path plus a few copied query
 * items, while a Teams link keeps its text with only the scheme swapped. `appURL` tries the Zoom
 * rewrite first and then the Teams rewrite, each only when its setting is on.
 */
#include "core/links/MeetingLinkOpener.h"

#include "core/base/Text.h"
#include "core/links/MeetingLinkDetector.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel::MeetingLinkOpener {

namespace {

// The web hosts of a row of the detector's service table, so both always agree.
const std::vector<MeetingLinkDetector::Service::Host>& hostsOf(std::string_view serviceName) {
  // The static empty list keeps the returned reference valid when no row has the name.
  static const std::vector<MeetingLinkDetector::Service::Host> none;
  const auto* service = MeetingLinkDetector::serviceNamed(serviceName);
  return service ? service->hosts : none;
}

bool isHostOrSubdomain(std::string_view host, std::string_view base) {
  return host == base ||
         (host.size() > base.size() && host.ends_with(base) && host[host.size() - base.size() - 1] == '.');
}

bool isMeetingNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> pathPieces(std::string_view path) {
  std::vector<std::string> pieces;
  // Splits on '/' and skips empty pieces, so "/j//123/" gives "j" and "123". The `<=` together
  // with the clamp to `size()` lets the final piece be taken.
  for (std::size_t from = 0; from <= path.size();) {
    std::size_t slash = std::min(path.find('/', from), path.size());
    if (slash > from)
      pieces.emplace_back(path.substr(from, slash - from));
    from = slash + 1;
  }
  return pieces;
}

// The first item named `name` when its value is present and non-empty.
std::optional<QueryItem> copiedItem(const std::vector<QueryItem>& items, std::string_view name) {
  auto item = std::find_if(items.begin(), items.end(), [&](const QueryItem& each) { return each.name == name; });
  if (item == items.end() || !item->value || item->value->empty())
    return std::nullopt;
  return *item;
}

}  // namespace

std::optional<Url> zoomAppURL(const Url& link) {
  if (text::lowercased(link.scheme()) != "https")
    return std::nullopt;
  std::string host = text::lowercased(link.host());
  const auto& zoomHosts = hostsOf("Zoom");
  // Only the table's Zoom hosts are used here, subdomains included; the table's path prefixes are
  // not, since the path is checked below.
  if (host.empty() || std::none_of(zoomHosts.begin(), zoomHosts.end(),
                                   [&](const auto& zoom) { return isHostOrSubdomain(host, zoom.host); }))
    return std::nullopt;

  // The path is decoded before it is split, so an encoded slash splits pieces like a real one; a
  // path that fails to decode is refused.
  auto path = Url::percentDecode(link.path());
  if (!path)
    return std::nullopt;
  auto pieces = pathPieces(*path);
  if (pieces.size() < 2)
    return std::nullopt;
  std::string kind = text::lowercased(pieces[0]);
  // Only ASCII digits: a meeting number in any other script reaches no Zoom meeting.
  if ((kind != "j" && kind != "w") || !isMeetingNumber(pieces[1]))
    return std::nullopt;

  // Only "pwd" and "tk" are carried over, each from its first occurrence and only when non-empty.
  // The link's host is kept, so a subdomain host reaches the app unchanged.
  std::vector<QueryItem> items = {{"action", "join"}, {"confno", pieces[1]}};
  auto given = link.queryItems();
  for (std::string_view name : {"pwd", "tk"})
    if (auto item = copiedItem(given, name))
      items.push_back(std::move(*item));
  return Url::build("zoommtg", host, "/join", items);
}

std::optional<Url> teamsAppURL(const Url& link) {
  if (text::lowercased(link.scheme()) != "https")
    return std::nullopt;
  std::string host = text::lowercased(link.host());
  const auto& teamsHosts = hostsOf("Microsoft Teams");
  // Teams needs an exact host match from the table, unlike Zoom, which accepts subdomains.
  if (std::none_of(teamsHosts.begin(), teamsHosts.end(), [&](const auto& teams) { return host == teams.host; }))
    return std::nullopt;
  std::string path = text::lowercased(link.path());
  if (!path.starts_with("/l/meetup-join/") && !path.starts_with("/meet/"))
    return std::nullopt;
  return Url::parse("msteams" + link.text().substr(link.scheme().size()));
}

std::optional<Url> appURL(const Url& link, const AlertSettings& settings) {
  if (settings.openZoomInApp)
    if (auto zoom = zoomAppURL(link))
      return zoom;
  // When the Teams setting is on, its result is returned even if it is none.
  if (settings.openTeamsInApp)
    return teamsAppURL(link);
  return std::nullopt;
}

}  // namespace pondrel::MeetingLinkOpener
