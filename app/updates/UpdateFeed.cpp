/*
 * Reads the feed's JSON into releases and orders dotted versions. `numbers` is the one validator:
 * `parse` keeps only entries it accepts, and the comparisons go through it, so every version in a
 * parsed list can be compared.
 */
#include "app/updates/UpdateFeed.h"

#include "core/base/Json.h"
#include "core/base/Url.h"

#include <cstdint>

namespace pondrel::UpdateFeed {

namespace {

// Nine digits reach at most 999,999,999, below the uint32 maximum of 4,294,967,295, so the digit
// sum below never overflows. A tenth digit is refused before it is added.
constexpr std::size_t kMaxNumbers = 8;
constexpr std::size_t kMaxDigits = 9;
// A feed lists a few dozen releases; more are not read.
constexpr std::size_t kMaxReleases = 1000;

// "1.4.2" gives [1, 4, 2] and "01" gives [1]. "1..2", ".1" and "1." have an empty piece and give
// none. A ninth number is refused because the size check runs before it is pushed.
std::optional<std::vector<std::uint32_t>> numbers(std::string_view version) {
  std::vector<std::uint32_t> result;
  std::size_t from = 0;
  for (;;) {
    std::size_t dot = version.find('.', from);
    std::string_view piece = version.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    if (piece.empty() || piece.size() > kMaxDigits || result.size() == kMaxNumbers)
      return std::nullopt;
    std::uint32_t value = 0;
    for (char c : piece) {
      if (c < '0' || c > '9')
        return std::nullopt;
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    result.push_back(value);
    if (dot == std::string_view::npos)
      return result;
    from = dot + 1;
  }
}

// A text with no scheme, such as "files/x", is refused.
std::optional<std::string> absoluteLink(const Json& value) {
  std::string text;
  if (!fromJson(value, text))
    return std::nullopt;
  std::optional<Url> url = Url::parse(text);
  if (!url || url->scheme().empty() || !url->hasAuthority())
    return std::nullopt;
  return text;
}

}  // namespace

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
  auto left = numbers(a);
  auto right = numbers(b);
  if (!left || !right)
    return std::nullopt;
  // Missing numbers count as 0: "1.2" against "1.2.0" gives 0. The order is numeric: "1.10"
  // against "1.9" compares 10 with 9 and gives 1.
  for (std::size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
    std::uint32_t x = i < left->size() ? (*left)[i] : 0;
    std::uint32_t y = i < right->size() ? (*right)[i] : 0;
    if (x != y)
      return x < y ? -1 : 1;
  }
  return 0;
}

std::optional<std::vector<UpdateRelease>> parse(std::string_view text) {
  std::optional<Json> document = json::parse(text);
  if (!document)
    return std::nullopt;
  const Json* list = json::find(*document, "releases");
  if (!list || !list->is_array())
    return std::nullopt;
  std::vector<UpdateRelease> releases;
  for (const Json& entry : *list) {
    // Counts kept releases, not entries read: entries skipped for a bad version do not count
    // towards the limit.
    if (releases.size() == kMaxReleases)
      break;
    const Json* version = json::find(entry, "version");
    std::string versionText;
    // An entry with an unreadable version is passed over; the rest of the feed is still read.
    if (!version || !fromJson(*version, versionText) || !numbers(versionText))
      continue;
    const Json* file = json::find(entry, "file");
    // A release whose "file" is missing or not absolute is kept without one.
    releases.push_back({versionText, file ? absoluteLink(*file) : std::nullopt});
  }
  return releases;
}

std::optional<UpdateRelease> newestAfter(const std::vector<UpdateRelease>& releases, std::string_view current) {
  const UpdateRelease* newest = nullptr;
  for (const UpdateRelease& release : releases) {
    // The baseline moves up to the newest release so far, and only a strictly greater version
    // replaces it. After "1.4", the list ["1.5", "1.5.0"] keeps the first "1.5". An unreadable
    // `current` never compares, so the result is none.
    std::string_view baseline = newest ? std::string_view(newest->version) : current;
    std::optional<int> order = compareVersions(release.version, baseline);
    if (order && *order > 0)
      newest = &release;
  }
  if (!newest)
    return std::nullopt;
  return *newest;
}

}  // namespace pondrel::UpdateFeed
