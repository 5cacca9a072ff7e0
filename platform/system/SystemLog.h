#pragma once

#include <string_view>

/// One-line reports of background work that never bothers the user (a shortcut that failed,
/// a status that could not be set), written to the system log (the journal, where there is
/// one) and copied to standard error, so they are seen from a terminal and kept where the
/// log socket is missing.
namespace pondrel::SystemLog {

/// Writes `line` as one entry, and as one line "PROGRAM: LINE" on standard error. The line
/// is never read as a format pattern, and control characters in it are escaped, so outside
/// text (a shortcut's name, a service's error) can neither break the entry apart nor be
/// taken for directives.
void write(std::string_view line);

}  // namespace pondrel::SystemLog
