#pragma once

#include <QSize>

namespace pondrel {

/// The widget's two layouts: the small one shows the headline meeting alone, the medium one
/// the later meetings beside it.
enum class WidgetSize { small, medium };

/// The drawing size in logical pixels: small 170 × 170, medium 364 × 170.
constexpr QSize points(WidgetSize size) { return size == WidgetSize::small ? QSize(170, 170) : QSize(364, 170); }

}  // namespace pondrel
