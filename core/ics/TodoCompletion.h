#pragma once

#include "core/base/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Marks one to-do item of an iCalendar text as done by editing the text itself, so that
/// whatever else the file holds (other items, unknown properties, folding, line ends)
/// reaches the next reader byte for byte. Pure.
namespace pondrel::TodoCompletion {

/// The text with to-do block number `block` (counted from 0 as LocalTodo counts them)
/// completed: its own STATUS, COMPLETED, PERCENT-COMPLETE and LAST-MODIFIED lines (with
/// their folded continuations) give way to "STATUS:COMPLETED", "COMPLETED:<now>",
/// "PERCENT-COMPLETE:100" and "LAST-MODIFIED:<now>" (UTC, "YYYYMMDDTHHMMSSZ"), written
/// with the block's line end before its first nested component or else before its END
/// line. Every other byte is kept. None when there is no such block, its trimmed UID is
/// not `uid`, or it repeats (RRULE or RDATE), since completing one instance of a series
/// is more than this edit.
std::optional<std::string> complete(std::string_view text, std::size_t block, std::string_view uid, Date now);

}  // namespace pondrel::TodoCompletion
