#pragma once

#include "core/base/Calendar.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

/// Time zones named by TZID parameters: IANA names, Windows names and vendor paths.
namespace pondrel::ics {

/// The zone a trimmed TZID names, if any.
std::optional<Calendar> resolveZone(std::string_view name);

/// Zones looked up by TZID during one read, so each distinct name costs one lookup.
class ZoneCache {
public:
  Calendar zone(std::optional<std::string_view> name, const Calendar& fallback);
  const Calendar& utc() const { return utc_; }

private:
  using Table = std::unordered_map<std::string_view, std::optional<Calendar>>;
  Table known_;
  Table::iterator last_ = known_.end();
  Calendar utc_ = Calendar::utc();
};

/// A zone from a TZID: an IANA name, a Windows name or a vendor path ending in an IANA name.
Calendar zone(const std::optional<std::string>& name, const Calendar& fallback);

/// The Windows zone names (lower case) that `zone` understands, with their IANA names.
const std::map<std::string, std::string>& windowsZones();

}  // namespace pondrel::ics
