#pragma once

#include <QLoggingCategory>
#include <QString>

#include <string_view>

/// The program's own debug traces: Qt logging categories that stay silent unless the
/// logging rules turn them on (QT_LOGGING_RULES="pondrel.takeover=true"). Each line goes to
/// Qt's message handler, standard error by default.
namespace pondrel {

/// Every show, answer and close of the full-screen takeover, and who asked for it.
Q_DECLARE_LOGGING_CATEGORY(takeoverTrace)

namespace Trace {

/// Outside text (an alert's id, a meeting's title) as a trace line carries it: control
/// characters escaped, cut to a length that keeps the line a line.
QString outside(std::string_view text);

}  // namespace Trace

}  // namespace pondrel
