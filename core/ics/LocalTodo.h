#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/base/Url.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// One open to-do item (VTODO) of a local calendar file that is due at a time of day: what
/// becomes a reminder.
struct LocalTodo {
  /// The UID as written, trimmed; empty when the item has none.
  std::string uid;
  /// Which of the text's to-do blocks it is, counted from 0 in file order: where the
  /// completion finds it again.
  std::size_t block = 0;
  Date due;
  /// Trimmed; empty when the item has none.
  std::string title;
  std::optional<std::string> location;
  std::optional<std::string> notes;
  std::optional<Url> url;
  /// Repeats by a rule or dates of its own.
  bool repeats = false;

  /// The to-do items of a text that are still open (neither a COMPLETED property nor the
  /// status COMPLETED or CANCELLED) and have a DUE date with a time, in file order. Single
  /// instances of a repeating item (with a RECURRENCE-ID) are left out. `zone` reads due
  /// times written without a zone.
  static std::vector<LocalTodo> readAll(std::string_view text, const Calendar& zone);

  bool operator==(const LocalTodo&) const = default;
};

}  // namespace pondrel
