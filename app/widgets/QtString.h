#pragma once

#include <QString>

#include <string>

namespace pondrel {

/// The UTF-8 text of core and the localization tables as a Qt string, for the widgets.
inline QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace pondrel
