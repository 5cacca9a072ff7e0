#include "platform/system/SystemLog.h"

#include "core/base/Text.h"

#include <string>
#include <syslog.h>

namespace pondrel::SystemLog {

void write(std::string_view line) {
  std::string escaped = text::escapedControls(line);
  syslog(LOG_USER | LOG_NOTICE, "%s", escaped.c_str());
}

}  // namespace pondrel::SystemLog
