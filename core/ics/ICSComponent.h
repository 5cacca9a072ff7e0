#pragma once

#include "core/ics/ContentLines.h"
#include "core/ics/Property.h"

#include <cstddef>
#include <cstdint>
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
  std::vector<ics::Property> properties;
  std::vector<ICSComponent> children;

  /// The first property of this name (upper case), if any.
  const ics::Property* property(std::string_view upperName) const;

  /// The components of a text in file order: those inside its VCALENDAR blocks, and any
  /// written without one. A component that is never closed is dropped with its contents; an
  /// END that closes nothing open is ignored.
  static std::vector<ICSComponent> readAll(std::string_view text);

  bool operator==(const ICSComponent&) const = default;
};

}  // namespace pondrel

namespace pondrel::ics {

/// The event reader's path through the same lines: no tree and no copies, only the VEVENT
/// blocks at the top level.
/// Reads the VEVENT blocks of a text in file order, calling `onEvent(const
/// std::vector<PropertyView>&)` with each complete block's own properties (those of nested
/// components such as alarms left out). Unterminated blocks are dropped.
template <typename OnEvent>
void forEachEvent(std::string_view text, Arena& arena, OnEvent onEvent) {
  LineReader reader(text, arena);
  std::vector<PropertyView> current;
  bool open = false;
  std::int64_t depth = 0;
  std::string_view line;
  while (reader.next(line)) {
    std::optional<PropertyView> view = parseLine(line);
    if (!view)
      continue;
    if (view->is("BEGIN")) {
      if (open) {
        ++depth;
      } else if (equalsUpper(trimSpaces(view->value), "VEVENT")) {
        open = true;
        current.clear();
      }
    } else if (view->is("END")) {
      if (!open)
        continue;
      if (depth > 0) {
        --depth;
      } else if (equalsUpper(trimSpaces(view->value), "VEVENT")) {
        onEvent(static_cast<const std::vector<PropertyView>&>(current));
        open = false;
      }
    } else if (open && depth == 0) {
      current.push_back(*view);
    }
  }
}

}  // namespace pondrel::ics
