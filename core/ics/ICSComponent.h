#pragma once

#include "core/ics/ICSParser.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// One component of an iCalendar text (VEVENT, VTODO, VALARM, …) with its own properties
/// and the components nested in it, for readers that need what the event reader leaves out:
/// alarms inside events, and to-do items.
struct ICSComponent {
  /// Nesting deeper than this is skipped with everything inside it.
  static constexpr std::size_t kMaxDepth = 8;

  /// Upper case.
  std::string name;
  std::vector<ICSParser::Property> properties;
  std::vector<ICSComponent> children;

  /// The first property of this name (upper case), if any.
  const ICSParser::Property* property(std::string_view upperName) const;

  /// The components of a text in file order: those inside its VCALENDAR blocks, and any
  /// written without one. A component that is never closed is dropped with its contents; an
  /// END that closes nothing open is ignored.
  static std::vector<ICSComponent> readAll(std::string_view text);

  bool operator==(const ICSComponent&) const = default;
};

}  // namespace pondrel
