#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"
#include "core/model/SettingsValues.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace pondrel {

/// What a live countdown of one meeting carries: enough to draw it without the event.
struct LiveCountdownContent {
  std::string eventID;
  std::string title;
  Date start;
  Date end;
  /// The join link's service; none without a join link.
  std::optional<std::string> service;
  /// The location, when the meeting has no join link and the location is a physical place.
  std::optional<std::string> place;
  Look look = Look::ember;
  /// From when the countdown should be visible.
  Date showFrom;

  bool canJoin() const { return service.has_value(); }

  bool operator==(const LiveCountdownContent&) const = default;
};

/// Keys named after the fields, dates in seconds since 2001; "service" and "place" are left
/// out when absent and optional on reading, every other key is required.
bool fromJson(const Json& value, LiveCountdownContent& out);
Json toJson(const LiveCountdownContent& content);

}  // namespace pondrel

template <>
struct std::hash<pondrel::LiveCountdownContent> {
  std::size_t operator()(const pondrel::LiveCountdownContent& content) const noexcept;
};
