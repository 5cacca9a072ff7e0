#pragma once

#include <QColor>

#include <optional>
#include <string_view>

namespace pondrel {

/// The opaque sRGB colour of a colour text (`readColorText`), or none.
std::optional<QColor> colorFromPondrelHex(std::string_view text);

/// The colour of a colour text, black when the text cannot be read: a bad colour in a
/// calendar or a look draws dark rather than failing.
QColor colorOrBlack(std::string_view text);

}  // namespace pondrel
