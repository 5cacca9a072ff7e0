#pragma once

#include "core/base/Url.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Finds an event's video-meeting link: pulls web links out of its URL field, location and
/// notes, looks through mail and search redirect wrappers, and recognises the first link of
/// a known meeting service. Pure and thread-safe; the tables are built once on first use.
namespace pondrel::MeetingLinkDetector {

/// One known meeting service: its display name and the hosts of its web links.
struct Service {
  struct Host {
    /// Lower-case host name; its subdomains match too.
    std::string host;
    /// Lower-case prefixes of the link's lower-cased path; empty means any path.
    std::vector<std::string> pathPrefixes;
  };
  std::string name;
  std::vector<Host> hosts;
};

/// The known services in matching order: an earlier row wins when a link fits two.
const std::vector<Service>& services();

/// The row with this display name, or none.
const Service* serviceNamed(std::string_view name);

/// The web links in the text in order of appearance, trailing punctuation removed and
/// redirect wrappers (Outlook Safe Links, Google "/url") looked through.
std::vector<Url> candidateURLs(std::string_view text);

/// The first recognised meeting link, searching the URL's text first and then each present
/// text in the given order.
std::optional<MeetingLink> detect(const std::vector<std::optional<std::string>>& texts, const std::optional<Url>& url);

/// The event with its join link detected from its URL field, location and notes; an event
/// without a recognisable link loses any earlier one.
MeetingEvent enrich(MeetingEvent event);

}  // namespace pondrel::MeetingLinkDetector
