#include "platform/system/Trace.h"

#include "core/base/Text.h"

namespace pondrel {

// Warnings only by default: the trace lines are info lines, off until a rule turns them on.
Q_LOGGING_CATEGORY(takeoverTrace, "pondrel.takeover", QtWarningMsg)

namespace Trace {

QString outside(std::string_view text) {
  constexpr std::size_t kMaxCharacters = 80;
  std::string escaped = text::escapedControls(text::truncated(text, kMaxCharacters));
  return QString::fromUtf8(escaped.data(), static_cast<qsizetype>(escaped.size()));
}

}  // namespace Trace

}  // namespace pondrel
