#include "platform/system/SystemLog.h"

#include "core/base/Text.h"

#include <syslog.h>
#include <cerrno>
#include <cstdio>
#include <string>

namespace pondrel::SystemLog {

void write(std::string_view line) {
  std::string escaped = text::escapedControls(line);
  syslog(LOG_USER | LOG_NOTICE, "%s", escaped.c_str());
  // One write for the whole line, so lines from other threads never interleave inside it.
  std::string copy = std::string(program_invocation_short_name) + ": " + escaped + "\n";
  std::fwrite(copy.data(), 1, copy.size(), stderr);
}

}  // namespace pondrel::SystemLog
