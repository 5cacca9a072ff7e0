#include "core/links/InPerson.h"

#include "core/base/Text.h"
#include "core/links/MeetingLinkDetector.h"
#include "core/model/MeetingEvent.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pondrel {

namespace {

// Whole locations that name a way of meeting rather than a place.
constexpr std::array<std::string_view, 19> kNotAPlace = {
    "zoom",  "zoom meeting",  "google meet", "meet",   "microsoft teams", "microsoft teams meeting",
    "teams", "teams meeting", "webex",       "online", "virtual",         "remote",
    "phone", "phone call",    "video call",  "call",   "conference call", "tbd",
    "tba",
};

constexpr std::string_view kPhoneCharacters = "0123456789+-(). ";
constexpr std::size_t kMinimumPhoneDigits = 7;

// A dialable number and nothing else: "+1 (555) 010-9999" or "tel:5550109999", but not
// "5550109 ext 12" or "Room 5550109". Every phone character outside the ASCII digits is
// punctuation, so only ASCII digits can count towards the length.
bool isPhoneNumber(std::string_view text) {
  if (text.starts_with("tel:"))
    text.remove_prefix(4);
  auto digits =
      static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
  if (digits < kMinimumPhoneDigits)
    return false;
  return text.find_first_not_of(kPhoneCharacters) == std::string_view::npos;
}

// A single token that carries its own scheme, such as an application's meeting link.
bool isSchemeLink(std::string_view lower) {
  if (lower.find(' ') != std::string_view::npos)
    return false;
  std::size_t separator = lower.find("://");
  return separator != std::string_view::npos && separator > 0;
}

}  // namespace

bool InPerson::isPlace(const std::optional<std::string>& location) {
  if (!location)
    return false;
  std::string trimmed = text::trimmed(*location);
  if (trimmed.empty())
    return false;
  std::string lower = text::lowercased(trimmed);
  if (std::find(kNotAPlace.begin(), kNotAPlace.end(), lower) != kNotAPlace.end())
    return false;
  if (lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("www."))
    return false;
  if (isSchemeLink(lower))
    return false;
  if (MeetingLinkDetector::detect({trimmed}, std::nullopt))
    return false;
  return !isPhoneNumber(lower);
}

std::optional<Url> InPerson::mapsURL(const std::optional<std::string>& location) {
  if (!isPlace(location))
    return std::nullopt;
  std::string joined;
  for (std::string_view line : text::splitLines(*location)) {
    std::string part = text::trimmedSpaces(line);
    if (part.empty())
      continue;
    if (!joined.empty())
      joined += ", ";
    joined += part;
  }
  // Letters outside ASCII are escaped as their UTF-8 bytes too: a link must be ASCII to be
  // a valid URL, and Maps decodes the bytes back to the same text.
  return Url::parse("maps://?q=" + Url::percentEncode(joined));
}

bool MeetingEvent::isInPerson() const {
  if (isReminder || isAllDay || joinLink)
    return false;
  return InPerson::isPlace(location);
}

}  // namespace pondrel
