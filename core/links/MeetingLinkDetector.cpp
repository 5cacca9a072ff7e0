/*
 * Builds the service table once, then for each text decodes "&amp;" entities, scans out web links,
 * strips trailing punctuation, parses each link and peels up to three layers of Outlook Safe Links
 * or Google "/url" redirects before handing it to a visitor. `candidateURLs` collects every link,
 * while `detect` stops at the first link whose host or subdomain, and path prefix where one is
 * listed, fit a service row. The URL field is searched before the texts, and the table's row order
 * decides the service when several rows fit.
 */
#include "core/links/MeetingLinkDetector.h"

#include "core/base/Text.h"
#include "core/links/WebLinkScanner.h"

#include <algorithm>

namespace pondrel::MeetingLinkDetector {

namespace {

constexpr std::string_view kSafeLinksHost = "safelinks.protection.outlook.com";
// After three layers the walk stops, and whatever link it has reached, even another wrapper, is
// returned as it stands.
constexpr int kMaxUnwraps = 3;

std::vector<Service> makeServices() {
  const std::vector<std::string> zoomPaths = {"/j/", "/my/", "/w/", "/s/", "/wc/"};
  // A host built by `any` has no path prefixes and so matches every path; both Zoom hosts share
  // the same prefix list.
  auto any = [](std::string host) { return Service::Host{std::move(host), {}}; };
  return {
      {"Zoom", {{"zoom.us", zoomPaths}, {"zoomgov.com", zoomPaths}}},
      {"Google Meet", {any("meet.google.com")}},
      {"Microsoft Teams", {any("teams.microsoft.com"), any("teams.live.com"), any("gov.teams.microsoft.us")}},
      {"Webex", {any("webex.com")}},
      {"GoTo Meeting", {any("gotomeeting.com"), any("meet.goto.com"), any("gotomeet.me")}},
      {"Slack", {{"app.slack.com", {"/huddle"}}}},
      {"Whereby", {any("whereby.com")}},
      {"Jitsi", {any("meet.jit.si")}},
      {"Around", {any("around.co")}},
      {"BlueJeans", {any("bluejeans.com")}},
      {"RingCentral", {any("ringcentral.com")}},
      {"Amazon Chime", {any("chime.aws")}},
      {"Discord", {any("discord.gg"), {"discord.com", {"/channels"}}}},
      {"FaceTime", {any("facetime.apple.com")}},
      {"Skype", {any("join.skype.com")}},
      {"Google Hangouts", {any("hangouts.google.com")}},
      {"Dialpad", {any("dialpad.com"), any("uberconference.com")}},
      {"Zoho Meeting", {any("meeting.zoho.com"), any("meet.zoho.com")}},
      {"Livestorm", {any("app.livestorm.co")}},
      {"Gather", {any("gather.town")}},
      {"Tuple", {any("tuple.app")}},
      {"Pop", {any("pop.com")}},
      {"Riverside", {any("riverside.fm")}},
      {"StreamYard", {any("streamyard.com")}},
      {"Vowel", {any("vowel.com")}},
      {"Butter", {any("butter.us")}},
      {"Demio", {any("event.demio.com")}},
      {"Cal.com Video", {{"cal.com", {"/video"}}}},
      {"Doxy.me", {any("doxy.me")}},
      {"Lifesize", {any("call.lifesizecloud.com")}},
      {"Pexip", {any("meet.pexip.com"), any("pexip.me")}},
      {"WhatsApp", {any("call.whatsapp.com")}},
      {"Luma", {{"lu.ma", {"/join"}}}},
  };
}

bool isHttpScheme(std::string_view scheme) {
  std::string lower = text::lowercased(scheme);
  return lower == "http" || lower == "https";
}

// The target a redirect wrapper carries, when `link` is one.
std::optional<Url> unwrap(const Url& link) {
  std::string host = text::lowercased(link.host());
  if (host.empty())
    return std::nullopt;
  std::string_view itemName;
  // Any host whose name ends in the Safe Links host counts, whatever labels come before it.
  if (host.ends_with(kSafeLinksHost))
    itemName = "url";
  else if ((host == "google.com" || host == "www.google.com") && link.path() == "/url")
    itemName = "q";
  else
    return std::nullopt;

  auto items = link.queryItems();
  // Only the first item with the name is read; an item that is present but has no value ends the
  // unwrapping.
  auto item = std::find_if(items.begin(), items.end(), [&](const QueryItem& each) { return each.name == itemName; });
  if (item == items.end() || !item->value)
    return std::nullopt;
  auto target = Url::parse(WebLinkScanner::withoutTrailingPunctuation(*item->value));
  // Only an http or https target replaces the link, so a wrapper around any other scheme stays as
  // it is.
  if (!target || !isHttpScheme(target->scheme()))
    return std::nullopt;
  return target;
}

// Makes a single pass, so "a&amp;b" becomes "a&b" and "&amp;amp;" becomes "&amp;" rather than "&".
std::string withAmpersandsDecoded(std::string_view text) {
  static constexpr std::string_view kEntity = "&amp;";
  std::string out;
  out.reserve(text.size());
  for (std::size_t from = 0;;) {
    std::size_t found = text.find(kEntity, from);
    if (found == std::string_view::npos) {
      out += text.substr(from);
      return out;
    }
    out += text.substr(from, found - from);
    out += '&';
    from = found + kEntity.size();
  }
}

Url unwrapped(Url link) {
  for (int unwraps = 0; unwraps < kMaxUnwraps; ++unwraps) {
    auto target = unwrap(link);
    if (!target)
      break;
    link = std::move(*target);
  }
  return link;
}

// Calls `visit` with each candidate link of the text in order until it answers true;
// answers whether one did. Each match is one pass over its own characters, so the whole
// walk stays linear in the text's length.
template <typename Visit>
bool forEachCandidate(std::string_view text, Visit&& visit) {
  std::string decoded;
  if (text.find("&amp;") != std::string_view::npos) {
    decoded = withAmpersandsDecoded(text);
    // `text` now points into `decoded`, which lives until the function returns; texts without the
    // entity are not copied.
    text = decoded;
  }
  for (std::size_t from = 0;;) {
    auto match = WebLinkScanner::next(text, from);
    if (!match)
      return false;
    // `from` advances before parsing, so a match that fails to parse is skipped instead of being
    // scanned again.
    from = match->end;
    auto link =
        Url::parse(WebLinkScanner::withoutTrailingPunctuation(text.substr(match->start, match->end - match->start)));
    if (!link)
      continue;
    if (visit(unwrapped(std::move(*link))))
      return true;
  }
}

// Either an exact match or a suffix preceded by a dot: "us.zoom.us" fits "zoom.us", while
// "notzoom.us" does not.
bool hostMatches(std::string_view linkHost, std::string_view serviceHost) {
  if (linkHost == serviceHost)
    return true;
  return linkHost.size() > serviceHost.size() && linkHost.ends_with(serviceHost) &&
         linkHost[linkHost.size() - serviceHost.size() - 1] == '.';
}

const Service* recognise(const Url& link) {
  std::string host = text::lowercased(link.host());
  if (host.empty())
    return nullptr;
  // Both host and path are lower-cased, so the lower-case table entries compare without regard to
  // letter case.
  std::string path = text::lowercased(link.path());
  for (const Service& service : services()) {
    for (const Service::Host& candidate : service.hosts) {
      if (!hostMatches(host, candidate.host))
        continue;
      if (candidate.pathPrefixes.empty())
        return &service;
      for (const std::string& prefix : candidate.pathPrefixes)
        if (path.starts_with(prefix))
          return &service;
    }
  }
  return nullptr;
}

}  // namespace

const std::vector<Service>& services() {
  // The function-local static is built on the first call, and C++ makes that initialisation happen
  // once even across threads.
  static const std::vector<Service> table = makeServices();
  return table;
}

const Service* serviceNamed(std::string_view name) {
  for (const Service& service : services())
    if (service.name == name)
      return &service;
  return nullptr;
}

std::vector<Url> candidateURLs(std::string_view text) {
  std::vector<Url> links;
  forEachCandidate(text, [&](Url link) {
    links.push_back(std::move(link));
    // Answering false keeps the walk going, so every candidate is collected.
    return false;
  });
  return links;
}

std::optional<MeetingLink> detect(const std::vector<std::optional<std::string>>& texts, const std::optional<Url>& url) {
  std::optional<MeetingLink> found;
  auto search = [&](std::string_view text) {
    return forEachCandidate(text, [&](Url link) {
      const Service* service = recognise(link);
      if (!service)
        return false;
      found = MeetingLink{service->name, std::move(link)};
      return true;
    });
  };
  // The visitor fills `found` before it answers true, so `found` is set whenever `search`
  // succeeds.
  if (url && search(url->text()))
    return found;
  for (const auto& text : texts)
    if (text && search(*text))
      return found;
  return std::nullopt;
}

MeetingEvent enrich(MeetingEvent event) {
  // `joinLink` is always overwritten, with none when nothing is recognised.
  event.joinLink = detect({event.location, event.notes}, event.url);
  return event;
}

}  // namespace pondrel::MeetingLinkDetector
