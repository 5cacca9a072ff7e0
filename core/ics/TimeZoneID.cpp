/*
 * Turns a TZID text into a `Calendar`. `resolveZone` tries the name as a zone identifier, then a
 * table of Windows-style names matched without regard to case, then the last two path segments of
 * a name that begins with '/'. `ZoneCache::zone` remembers each answer, including failures, and
 * checks the most recent name before its table. The free function `zone` resolves without caching.
 * Both return the fallback when nothing is found.
 */
#include "core/ics/TimeZoneID.h"

#include "core/base/Text.h"
#include "core/ics/ICSText.h"

#include <vector>

namespace pondrel::ics {

namespace {

// A name that cannot be a zone identifier is refused before it reaches the zone database,
// which would otherwise answer each distinct junk name with an exception.
bool mayBeZoneIdentifier(std::string_view name) {
  // Refuses empty names and names over 64 characters.
  if (name.empty() || name.size() > 64)
    return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
              c == '-' || c == '+' || c == '.';
    if (!ok)
      return false;
  }
  return true;
}

std::optional<Calendar> knownZone(std::string_view name) {
  if (!mayBeZoneIdentifier(name))
    return std::nullopt;
  return Calendar::inZone(name);
}

}  // namespace

std::optional<Calendar> resolveZone(std::string_view name) {
  if (name.empty())
    return std::nullopt;
  if (auto zone = knownZone(name))
    return zone;
  const auto& windows = windowsZones();
  // Input is lowercased, and the table's keys are stored in lower case to match.
  if (auto found = windows.find(text::lowercased(name)); found != windows.end()) {
    if (auto zone = knownZone(found->second))
      return zone;
  }
  if (name.front() != '/')
    return std::nullopt;
  // A vendor path such as /example.org/2024/America/New_York ends in an IANA name.
  std::vector<std::string_view> parts;
  // Empty segments from doubled or trailing slashes are skipped.
  for (std::size_t start = 0; start < name.size();) {
    std::size_t slash = std::min(name.find('/', start), name.size());
    if (slash > start)
      parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.size() < 2)
    return std::nullopt;
  // For example, "/a/b/Europe/Paris" gives "Europe/Paris".
  std::string candidate(parts[parts.size() - 2]);
  candidate += '/';
  candidate += parts.back();
  return knownZone(candidate);
}

Calendar ZoneCache::zone(std::optional<std::string_view> name, const Calendar& fallback) {
  if (!name)
    return fallback;
  // Feeds name the same zone over and over; the last answer is checked before the table.
  if (last_ == known_.end() || last_->first != *name) {
    last_ = known_.find(*name);
    if (last_ == known_.end())
      last_ = known_.emplace(*name, resolveZone(trimSpaces(*name))).first;
  }
  // A cached failure gives the fallback passed in this call.
  return last_->second.value_or(fallback);
}

Calendar zone(const std::optional<std::string>& name, const Calendar& fallback) {
  if (!name)
    return fallback;
  return resolveZone(trimSpaces(*name)).value_or(fallback);
}

const std::map<std::string, std::string>& windowsZones() {
  // Keys are lowercase so they match the lowercased input in `resolveZone`.
  static const std::map<std::string, std::string> table{
      {"eastern standard time", "America/New_York"},
      {"central standard time", "America/Chicago"},
      {"mountain standard time", "America/Denver"},
      {"pacific standard time", "America/Los_Angeles"},
      {"us mountain standard time", "America/Phoenix"},
      {"alaskan standard time", "America/Anchorage"},
      {"hawaiian standard time", "Pacific/Honolulu"},
      {"atlantic standard time", "America/Halifax"},
      {"gmt standard time", "Europe/London"},
      {"greenwich standard time", "Atlantic/Reykjavik"},
      {"w. europe standard time", "Europe/Berlin"},
      {"romance standard time", "Europe/Paris"},
      {"central europe standard time", "Europe/Budapest"},
      {"india standard time", "Asia/Kolkata"},
      {"china standard time", "Asia/Shanghai"},
      {"tokyo standard time", "Asia/Tokyo"},
      {"aus eastern standard time", "Australia/Sydney"},
      {"central standard time (mexico)", "America/Mexico_City"},
      {"utc", "UTC"},
  };
  return table;
}

}  // namespace pondrel::ics
