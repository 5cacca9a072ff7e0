#pragma once

#include "core/base/Url.h"

#include <optional>
#include <string>

namespace pondrel {

/// Where a click on the "Next meeting" widget leads: join a meeting by its id, or open the
/// application. The widget builds the URLs; the application parses them back.
struct WidgetLink {
  enum class Kind { join, open };

  Kind kind = Kind::open;
  /// The meeting to join (kind join).
  std::string id;

  static WidgetLink join(std::string id) { return {Kind::join, std::move(id)}; }
  static WidgetLink open() { return {Kind::open, {}}; }

  bool operator==(const WidgetLink&) const = default;

  /// "pondrel://widget-open".
  static Url openURL();
  /// "pondrel://widget-join?id=ID" with the id percent-encoded; `openURL()` for an empty id.
  static Url joinURL(const std::string& id);
  /// A "pondrel" URL with the host "widget-open", or "widget-join" whose first "id" item
  /// holds a non-empty value; scheme and host compare without letter case. None otherwise.
  static std::optional<WidgetLink> parse(const Url& url);
};

}  // namespace pondrel
