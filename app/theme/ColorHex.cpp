/*
 * Turns colour texts read by `readColorText` into opaque QColors, with black for unreadable ones.
 */
#include "app/theme/ColorHex.h"

#include "core/base/ColorText.h"

namespace pondrel {

std::optional<QColor> colorFromPondrelHex(std::string_view text) {
  auto rgb = readColorText(text);
  if (!rgb)
    return std::nullopt;
  return QColor::fromRgb(rgb->red, rgb->green, rgb->blue);
}

QColor colorOrBlack(std::string_view text) { return colorFromPondrelHex(text).value_or(QColor(Qt::black)); }

}  // namespace pondrel
